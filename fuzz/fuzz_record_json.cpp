// Any document signed as a save would be: loaded, saved, and loaded again to the same record.
#include <cstddef>
#include <cstdint>

#include "record_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Lang::initLang(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameInfo* info = Singleton<GameInfo>::instance();
    const std::string body = info->encode64(std::string(reinterpret_cast<const char*>(data), size));
    info = fuzzing::startOn(body + GameInfo::makeDigest(body));
    fuzzing::requireSoundValues(info);
    info->saveData();
    const std::string first = zen::KeyValueStore::shared().getString("data");
    info = fuzzing::startOn(first);
    fuzzing::requireSoundValues(info);
    info->saveData();
    fuzzing::require(zen::KeyValueStore::shared().getString("data") == first);
    return 0;
}
