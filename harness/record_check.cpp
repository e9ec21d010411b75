// Reads a store file with the engine's own key-value store and checks the record in it.
#include "record_check.h"

#include <json/json.h>

#include <memory>

#include "common/ZBase64.h"
#include "engine/key_value_store.h"
#include "view/data/GameInfo.h"

namespace harness {

namespace {

// Stops at the first check that fails, leaving its reason in `why`. `document` is filled before
// the JSON and version checks, so it means something only when the result is true.
bool readRecord(const std::string& storeFile, std::string& document, std::string& why) {
    zen::KeyValueStore store;
    store.open(storeFile);
    if (!store.isPersistent()) return why = "the store file cannot be opened", false;
    const bool exists = store.getBool("isExists");
    const std::string data = store.getString("data");
    const int digestLength = store.getInt("l");
    store.close();
    if (!exists) return why = "no record", false;
    // The size test also protects the subtraction below, which would wrap around for data shorter
    // than 40 characters.
    if (digestLength != 40 || data.size() < 40) return why = "bad digest length", false;
    // The digest is the last 40 characters and covers the still encoded text: of 100 characters,
    // the first 60 are the body.
    const std::string body = data.substr(0, data.size() - 40);
    if (GameInfo::makeDigest(body) != data.substr(body.size()))
        return why = "the digest does not match", false;
    int count = 0;
    document = ZBase64().Decode(body.data(), static_cast<int>(body.size()), count);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(document.data(), document.data() + document.size(), &root, &errors) ||
        !root.isObject())
        return why = "the document is not JSON", false;
    if (root["gameInfo"]["ver"].asInt() != 1) return why = "not version 1", false;
    return true;
}

}  // namespace

bool recordVerifies(const std::string& storeFile, std::string& why) {
    std::string document;
    return readRecord(storeFile, document, why);
}

// Drops the reason and any half-checked document, so callers see either a verified record or "".
std::string recordDocument(const std::string& storeFile) {
    std::string document, why;
    return readRecord(storeFile, document, why) ? document : "";
}

}  // namespace harness
