// The stored "data" text as anything may have left it: the digest check, then whatever follows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "record_support.h"

namespace {

// Correctly signed seeds cannot live in the tree (they depend on the build's salt), so the run that
// names a directory in ZORVANT_FUZZ_SIGNED_SEEDS gets them written there: a first start and a record
// with progress.
void writeSignedSeeds(const std::string& directory) {
    GameInfo* info = fuzzing::startOn("");
    info->saveData();
    std::ofstream(directory + "/signed_first_start.txt") << zen::KeyValueStore::shared().getString("data");
    info->setGameLevel(4);
    info->setCoin(5000);
    info->buyShopItem(3);
    info->passCheckPoint(6, 99);
    info->saveData();
    std::ofstream(directory + "/signed_progress.txt") << zen::KeyValueStore::shared().getString("data");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Lang::initLang(false);
    if (const char* directory = std::getenv("ZORVANT_FUZZ_SIGNED_SEEDS")) writeSignedSeeds(directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameInfo* info = fuzzing::startOn(std::string(reinterpret_cast<const char*>(data), size));
    fuzzing::requireSoundValues(info);
    return 0;
}
