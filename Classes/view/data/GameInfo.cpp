// The progress store: defaults, rules of progress, owned items, and the signed save record.
#include "view/data/GameInfo.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SaveSalt.h"
#include "common/Logger.h"
#include "common/SHA1.h"
#include "common/Saturating.h"
#include "common/Utils.h"
#include "common/ZBase64.h"
#include "common/ZorvantAssert.h"
#include "engine/key_value_store.h"
#include "engine/platform.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/Lang.h"
#include "view/data/LevelData1.h"
#include "view/data/LevelData2.h"
#include "view/data/LevelData3.h"
#include "view/data/LevelData4.h"
#include "view/data/LevelData5.h"
#include "view/data/LevelData6.h"
#include "view/data/LevelData7.h"
#include "view/data/MagicInfo.h"
#include "view/data/ShopItemConfig.h"

namespace {

// Set together with the data in saveData; data found without this mark counts as incomplete and
// initValues sets it aside.
const char* const kKeyExists = "isExists";
const char* const kKeyData = "data";
const char* const kKeyDigestLength = "l";
// An unusable record is copied here before anything can overwrite it (the last one only).
const char* const kKeyBackup = "backup";
// A SHA-1 digest is 20 bytes, written as two hex characters each.
const int kDigestLength = 40;
// Raising this makes applyRecord replace older records with the defaults, apart from the two
// prompt stamps.
const int kRecordVersion = 1;
const int kPromptInterval = 10079;  // a prompt is due once more than this has passed
const int kMaxLevel = 5;
// A check point's key is level x 20 + game.
const int kKeyStride = 20;

// Lives outside the store object, so GameInfo::reset leaves it in place. While it is null the
// clock reads 0.
GameInfo::HostClock hostClockSource = nullptr;

// Prompt stamps only move forwards; a prompt is due once more than kPromptInterval has passed.
int raiseStamp(int& stamp, int now) {
    if (now > stamp) stamp = now;
    // Returns the clock reading, not the stamp: with stamp 500 and now 400 the stamp stays 500 and
    // the result is 400.
    return now;
}
bool isPromptDue(int now, int stamp) {
    // Widened before subtracting, since a stamp read from a record may be any int and the
    // difference could overflow. A gap of 10079 is not due yet, 10080 is.
    return static_cast<long long>(now) - stamp > kPromptInterval;
}

// The save record's text is written as JsonCpp's styled writer writes the document (Value::
// toStyledString), without building the document first: the record and its digest stay byte for byte
// what they have always been. Members go in byte order of their names, nested objects and arrays open
// on a line of their own, one tab a level.
using StyledMembers = std::vector<std::pair<std::string, std::string>>;  // name, value text

// Takes the members by value because it sorts them. The indent is that of the closing brace;
// members sit one tab deeper. The opening brace gets no indent here, as the caller has already
// written it.
void appendStyledObject(std::string& out, StyledMembers members, const std::string& indent) {
    if (members.empty()) {
        out += "{}";
        return;
    }
    // The names within one object are distinct, so the order depends on them alone and callers may
    // list members in any order.
    std::sort(members.begin(), members.end());
    out += "{";
    for (size_t i = 0; i < members.size(); ++i) {
        out += (i ? ",\n" : "\n") + indent + "\t\"" + members[i].first + "\" : " + members[i].second;
    }
    out += "\n" + indent + "}";
}

// `"name" : ` and the opening of a value that is not empty on the next line.
void appendStyledName(std::string& out, const char* name, bool empty) {
    // Used for members of the root object, which is why the one-tab indent is fixed.
    out += "\n\t\"";
    out += name;
    out += empty ? "\" : " : "\" : \n\t";
}

void appendStyledObjectMember(std::string& out, const char* name, const StyledMembers& members, bool last) {
    appendStyledName(out, name, members.empty());
    appendStyledObject(out, members, "\t");
    if (!last) out += ",";
}

void appendStyledArrayMember(std::string& out, const char* name, const std::vector<StyledMembers>& items,
                             bool last) {
    appendStyledName(out, name, items.empty());
    if (items.empty()) {
        out += "[]";
    } else {
        out += "[";
        for (size_t i = 0; i < items.size(); ++i) {
            // The line break and two tabs stand before each item's brace; appendStyledObject then
            // indents the rest from the same two tabs.
            out += i ? ",\n\t\t" : "\n\t\t";
            appendStyledObject(out, items[i], "\t\t");
        }
        out += "\n\t]";
    }
    if (!last) out += ",";
}

// Keys exist for levels 1..5 only; anything else has no key (-1) rather than an overflowing one.
int checkPointKey(int level, int game) {
    // The bound on game keeps keys unique: level 1 covers 20 to 39 and level 5 covers 100 to 119,
    // so no two levels overlap.
    if (level < 1 || level > kMaxLevel || game < 0 || game >= kKeyStride) return -1;
    return level * kKeyStride + game;
}

// Members of a record are read defensively: anything missing or of another type reads as 0 or false.
const Json::Value& member(const Json::Value& object, const char* name) {
    // Static because the function returns a reference, which must outlive the call. Chained
    // lookups work on it too: a missing section yields this null value, and its members read as 0
    // or false.
    static const Json::Value none;
    return object.isObject() ? object[name] : none;
}
int readInt(const Json::Value& object, const char* name) {
    const Json::Value& value = member(object, name);
    // Checked first because asInt throws on a value it cannot convert, such as a string or a
    // number outside int.
    return value.isConvertibleTo(Json::intValue) ? value.asInt() : 0;
}
bool readBool(const Json::Value& object, const char* name) {
    const Json::Value& value = member(object, name);
    return value.isConvertibleTo(Json::booleanValue) ? value.asBool() : false;
}

}  // namespace

// The store owns one reference to each dictionary for its whole life; reset empties them but does
// not replace them.
GameInfo::GameInfo()
    : levelCache(new zen::IntDictionary<LevelData>()),
      checkPoints(new zen::IntDictionary<CheckPointInfo>()),
      magics(new zen::IntDictionary<MagicInfo>()),
      shopItems(new zen::IntDictionary<ShopItemConfig>()) {}

GameInfo::~GameInfo() {
    zen::releaseAndClear(levelCache);
    zen::releaseAndClear(checkPoints);
    zen::releaseAndClear(magics);
    zen::releaseAndClear(shopItems);
}

// Clears the state in memory and leaves the saved record alone. The check points and items are
// gone until initValues fills them again.
void GameInfo::reset() {
    state = Values();
    storeNoticeGiven = false;
    levelCache->removeAll();
    checkPoints->removeAll();
    magics->removeAll();
    shopItems->removeAll();
}

// Fills in a complete set of defaults first and then lays the saved record over it, so whatever
// the record lacks keeps its default. Without a complete record the defaults are saved at once.
void GameInfo::initValues() {
    zen::Platform* platform = zen::platform();
    state.zh = platform && platform->isLanguageChinese();
    for (int i = 0; i < Lang::r_l_shop_item_desp_count; ++i) shopItems->set(i, ShopItemConfig::create(i));
    for (int level = 1; level <= kMaxLevel; ++level) {
        for (const GameDef& game : gameTable()) {
            int key = checkPointKey(level, game.id);
            // Teaching hints are due at level 1 and start switched off at levels 2 to 5.
            checkPoints->set(key, CheckPointInfo::create(key, game.openAtStart, level == 1, 0));
        }
    }
    MagicInfo* chick = MagicInfo::create(MAGIC_CHICK);
    chick->count = -1;
    addMagicInfo(chick);
    restoreDefaults();
    if (isFileExists()) {
        readData();
    } else {
        // Data without the completion mark is copied aside before saveData below overwrites it.
        if (!zen::KeyValueStore::shared().getString(kKeyData, "").empty())
            keepUnusableRecord("it is not marked as complete");
        saveData();
    }
}

// Copies the stored text as it is, without decoding it. Callers that go on to save must call this
// first, because saveData writes over the same data key.
void GameInfo::keepUnusableRecord(const std::string& why) {
    zen::KeyValueStore& store = zen::KeyValueStore::shared();
    store.setString(kKeyBackup, store.getString(kKeyData, ""));
    store.flush();
    std::fprintf(stderr, "zorvant: the saved progress is not usable (%s); it is kept under \"%s\"\n",
                 why.c_str(), kKeyBackup);
}

// Gives a notice once, until reset clears the flag; null means there is nothing to tell. A store
// held elsewhere is reported ahead of a full disk, and other faults get the general text.
const char* GameInfo::takeStoreNotice() {
    const zen::KeyValueStore& store = zen::KeyValueStore::shared();
    if (storeNoticeGiven || store.getFault().empty()) return nullptr;
    storeNoticeGiven = true;
    if (store.isHeldElsewhere()) return Lang::r_l_store_in_use;
    return store.isDiskFull() ? Lang::r_l_store_disk_full : Lang::r_l_store_unkept;
}

// Covers the values that have setters here. The prompt stamps and the language are not touched.
void GameInfo::restoreDefaults() {
    setGameLevel(1);
    setCoin(0);
    setShowAds(true);
    setShowPassHint(false);
    setPassAll(false);
    setNeedRevalue(true);
    setShowedFirst(false);
    setShowedSecond(false);
    setShowFreeWall(false);
    setChristmasPointLevel(0);
    setColorTwoLevel(0);
    setShowOpenChristmasHint(false);
    setShowAddChristmasHint(1);
}

bool GameInfo::isFileExists() {
    return zen::KeyValueStore::shared().getBool(kKeyExists, false);
}

std::string GameInfo::encode64(const std::string& bytes) {
    std::unique_ptr<ZBase64> codec(new ZBase64());
    return codec->Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<int>(bytes.size()));
}

std::string GameInfo::decode64(const std::string& text) {
    std::unique_ptr<ZBase64> codec(new ZBase64());
    int count = 0;
    return codec->Decode(text.data(), static_cast<int>(text.size()), count);
}

// Hashes the encoded body followed by the salt and returns lower-case hex. saveData and readData
// both rely on it, so a change to the salt or to the order makes existing records fail their
// check.
std::string GameInfo::makeDigest(const std::string& body) {
    // The record is signed so that edits made outside the game are detected.
    static const char kSalt[] = ZORVANT_SAVE_SALT;
    SHA1 sha;
    sha.addBytes(body.data(), static_cast<int>(body.size()));
    // The minus one leaves out the terminating zero byte of the literal.
    sha.addBytes(kSalt, static_cast<int>(sizeof(kSalt) - 1));
    unsigned char* digest = sha.getDigest();
    static const char kHex[] = "0123456789abcdef";
    std::string hex(kDigestLength, '0');
    // Each byte gives two characters, high half first: 0xa7 becomes "a7". Without a digest the
    // text stays forty zeros.
    for (int i = 0; digest && i < kDigestLength / 2; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    // The digest buffer belongs to the caller and is released here; free accepts null.
    std::free(digest);
    return hex;
}

// Turns the state into JSON text, encodes it, appends the digest of the encoded text and flushes
// it all to the key-value store. Changing a member name, even an oddly spelled one, needs the same
// change in applyRecord, or the value reads back as 0 or false.
void GameInfo::saveData() {
    const auto number = [](int value) { return std::to_string(value); };
    const auto truth = [](bool value) { return std::string(value ? "true" : "false"); };
    StyledMembers info = {{"level", number(state.gameLevel)},
                          {"gold", number(state.coin)},
                          {"isShowAds", truth(state.showAds)},
                          {"isShowPassHint", truth(state.showPassHint)},
                          {"isPassAll", truth(state.passAll)},
                          {"isNeedRevalue", truth(state.needRevalue)},
                          {"isShowedFirst", truth(state.showedFirst)},
                          {"isShowedSecond", truth(state.showedSecond)},
                          {"ver", number(kRecordVersion)},
                          {"christmasLevel", number(state.christmasLevel)},
                          {"colorTwoLevel", number(state.colorTwoLevel)},
                          {"isShowChistmas", truth(state.showOpenChristmas)},
                          {"isShowAddChistmas", number(state.showAddChristmas)},
                          {"lastReviewTime", number(state.lastReviewTime)},
                          {"lastMoreTime", number(state.lastMoreTime)}};
    std::vector<StyledMembers> cpis;
    for (int key : checkPoints->keys()) {
        CheckPointInfo* entry = checkPoints->get(key);
        cpis.push_back({{"id", number(entry->id)},
                        {"isOpened", truth(entry->isOpened)},
                        {"isShouldHint", truth(entry->isShouldHint)},
                        {"score", number(entry->score)}});
    }
    std::vector<StyledMembers> mis;
    for (int key : magics->keys()) {
        MagicInfo* owned = magics->get(key);
        // Just the id and the count are recorded; an item's attack is not.
        mis.push_back({{"id", number(owned->getId())}, {"count", number(owned->count)}});
    }
    std::string text;
    text.reserve(4096);
    text += "{";
    // The root's members are not sorted by the helpers, so these three calls must stay in name
    // order, with the last one marked to leave out its comma.
    appendStyledArrayMember(text, "cpis", cpis, false);
    appendStyledObjectMember(text, "gameInfo", info, false);
    appendStyledArrayMember(text, "mis", mis, true);
    text += "\n}\n";

    std::string body = encode64(text);
    zen::KeyValueStore& store = zen::KeyValueStore::shared();
    store.setBool(kKeyExists, true);
    store.setString(kKeyData, body + makeDigest(body));
    store.setInt(kKeyDigestLength, kDigestLength);
    store.flush();
}

// Splits the stored text into body and digest, then checks the digest before anything is decoded.
// With 1000 characters and a digest length of 40, the body is the first 960.
void GameInfo::readData() {
    zen::KeyValueStore& store = zen::KeyValueStore::shared();
    std::string data = store.getString(kKeyData, "");
    int digestLength = store.getInt(kKeyDigestLength, 0);
    // A record that fails its digest is set aside: the defaults stay and the record is not written now.
    if (digestLength < 0 || static_cast<size_t>(digestLength) > data.size()) {
        keepUnusableRecord("its digest length does not fit");
        return;
    }
    size_t bodyLength = data.size() - static_cast<size_t>(digestLength);
    std::string body = data.substr(0, bodyLength);
    // A missing digest length reads as 0 and is caught here: the whole text counts as body, and
    // its 40-character digest cannot equal the empty remainder.
    if (makeDigest(body) != data.substr(bodyLength)) {
        keepUnusableRecord("its digest does not match: damaged, edited or from a build with another salt");
        return;
    }
    applyRecord(decode64(body));
}

// Lays a record over the defaults already in place. Text that does not parse, or a record of
// another version, is backed up first and then overwritten by a save of the current state.
void GameInfo::applyRecord(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        parsed = false;  // too deeply nested, among others
    }
    if (!parsed || !root.isObject()) {
        // A damaged record: nothing of it is trusted, and the defaults replace it as for another version.
        keepUnusableRecord("its text is not a JSON object");
        saveData();
        return;
    }
    Logger::logd("read data = %s\n", root.toStyledString().c_str());

    const Json::Value& info = member(root, "gameInfo");
    // The prompt stamps survive whatever the record's version.
    state.lastReviewTime = readInt(info, "lastReviewTime");
    state.lastMoreTime = readInt(info, "lastMoreTime");
    Logger::logd("last review time =%d", state.lastReviewTime);
    const int version = readInt(info, "ver");
    // A record with no version reads as 0 and so also ends here.
    if (version != kRecordVersion) {
        keepUnusableRecord("it is record version " + std::to_string(version) + ", this game reads version " +
                           std::to_string(kRecordVersion));
        saveData();
        return;
    }

    // Values from the record are brought into their ranges before anything computes with them.
    const int level = clampToRange(readInt(info, "level"), 1, kMaxLevel);
    // The setter caps the level at 5 but has no lower bound, so the clamp above is what lifts a 0
    // or negative level to 1.
    setGameLevel(level);
    setCoin(readInt(info, "gold"));
    setShowAds(readBool(info, "isShowAds"));
    setShowPassHint(readBool(info, "isShowPassHint"));
    setPassAll(readBool(info, "isPassAll"));
    setNeedRevalue(readBool(info, "isNeedRevalue"));
    setShowedFirst(readBool(info, "isShowedFirst"));
    setShowedSecond(readBool(info, "isShowedSecond"));
    setChristmasPointLevel(clampToRange(readInt(info, "christmasLevel"), 0, kMaxLevel));
    setColorTwoLevel(clampToRange(readInt(info, "colorTwoLevel"), 0, kMaxLevel));
    setShowOpenChristmasHint(readBool(info, "isShowChistmas"));
    int addChristmas = readInt(info, "isShowAddChistmas");
    // Records from before the extra stage hold state 0 ("due"); past level 3 the stage opens now.
    if (addChristmas == 0 && level > 3) {
        setChristmasPointLevel(1);
        setShowOpenChristmasHint(false);
        addChristmas = 3;
    }
    setShowAddChristmasHint(addChristmas);

    const Json::Value& cpis = member(root, "cpis");
    if (cpis.isArray()) {
        for (const Json::Value& item : cpis) {
            int id = readInt(item, "id");
            // Replaces the default entry under the same key. Check points the record does not
            // mention, such as those of a game added later, keep the defaults from initValues.
            checkPoints->set(
                id, CheckPointInfo::create(id, readBool(item, "isOpened"), readBool(item, "isShouldHint"),
                                           clampToRange(readInt(item, "score"), 0, INT_MAX)));
        }
    }
    const Json::Value& mis = member(root, "mis");
    if (mis.isArray()) {
        for (const Json::Value& item : mis) {
            MagicInfo* owned = MagicInfo::create(readInt(item, "id"));
            // The chick is saved with count -1 and becomes 0 here, which does no harm:
            // addMagicInfo keeps the unlimited entry that initValues added.
            owned->count = clampToRange(readInt(item, "count"), 0, INT_MAX);
            addMagicInfo(owned);
        }
    }
}

void GameInfo::setGameLevel(int level) {
    state.gameLevel = level > kMaxLevel ? kMaxLevel : level;
}

void GameInfo::addCoin(int amount) {
    // Also used for spending, with a negative amount. The addition stops at the int limits and
    // setCoin stops at 0: 30 plus -50 leaves 0.
    setCoin(saturatingAdd(getCoin(), amount));
}

void GameInfo::setCoin(int value) {
    state.coin = value < 0 ? 0 : value;
}

void GameInfo::setChristmasPointLevel(int level) {
    // Level 0 is the default, held until the stage opens; passCheckPoint opens it by setting level
    // 1.
    state.christmasLevel = level > kMaxLevel ? kMaxLevel : level;
}

void GameInfo::setColorTwoLevel(int level) {
    state.colorTwoLevel = level > kMaxLevel ? kMaxLevel : level;
}

void GameInfo::setCheckPoint(int game) {
    ZORVANT_ASSERT(findGameDef(game) != nullptr, "Classes/view/data/GameInfo.cpp", "setCheckPoint", 508);
    state.checkPoint = game;
}

void GameInfo::setHostClock(HostClock clock) {
    hostClockSource = clock;
}

int GameInfo::hostClock() {
    // With no clock set the time is 0, so no prompt falls due for a stamp of 0 or more, and
    // raiseStamp leaves such a stamp unchanged.
    return hostClockSource ? hostClockSource() : 0;
}

int GameInfo::refreshLastReviewTime() {
    // Changes the stamp in memory; it reaches the record with the next saveData.
    return raiseStamp(state.lastReviewTime, hostClock());
}

int GameInfo::refreshLastMoreTime() {
    return raiseStamp(state.lastMoreTime, hostClock());
}

bool GameInfo::isShouldReviewTime() {
    int now = hostClock();
    Logger::logd("now = %ld,%d", Utils::secondNow(), kPromptInterval + 1);
    return isPromptDue(now, state.lastReviewTime);
}

bool GameInfo::isShouldMoreTime() {
    return isPromptDue(hostClock(), state.lastMoreTime);
}

// Returns the difficulty record for the game's current level, creating it on first request and
// sharing it afterwards. Null for an unknown game or one without level rows.
LevelData* GameInfo::getLevel(int game) {
    const GameDef* def = findGameDef(game);
    if (!def || !def->createLevel) return nullptr;
    const int level = getCheckPointLevel(game);
    // One cache for every game: the key is the game's id with the level (0..5) as its last digit.
    const int key = game * 10 + level;
    if (LevelData* record = levelCache->get(key)) return record;
    LevelData* record = def->createLevel(level);
    // A failed creation is not cached, so the next request tries again.
    if (record) levelCache->set(key, record);
    return record;
}

LevelData1* GameInfo::getLevel1() {
    return getLevelOf<LevelData1>(1);
}
LevelData2* GameInfo::getLevel2() {
    return getLevelOf<LevelData2>(2);
}
LevelData3* GameInfo::getLevel3() {
    return getLevelOf<LevelData3>(3);
}
LevelData4* GameInfo::getLevel4() {
    return getLevelOf<LevelData4>(4);
}
LevelData5* GameInfo::getLevel5() {
    return getLevelOf<LevelData5>(5);
}
LevelData6* GameInfo::getLevel6() {
    return getLevelOf<LevelData6>(6);
}
LevelData7* GameInfo::getLevel7() {
    return getLevelOf<LevelData7>(7);
}

CheckPointInfo* GameInfo::getCheckPointInfo(int level, int game) {
    return checkPoints->get(checkPointKey(level, game));
}

// Stage games follow their own level and the others share the game level. An unknown game gives 0,
// which is also a stage's level before it opens.
int GameInfo::getCheckPointLevel(int game) const {
    const GameDef* def = findGameDef(game);
    if (!def) return 0;
    switch (def->levelSource) {
        case LEVEL_CHRISTMAS_STAGE:
            return state.christmasLevel;
        case LEVEL_COLOR_TWO_STAGE:
            return state.colorTwoLevel;
        default:
            return state.gameLevel;
    }
}

// LEVEL_GAME is ignored, so a table entry without a stage of its own cannot change the game level
// through this method.
void GameInfo::setStageLevel(LEVEL_SOURCE stage, int level) {
    if (stage == LEVEL_CHRISTMAS_STAGE)
        setChristmasPointLevel(level);
    else if (stage == LEVEL_COLOR_TWO_STAGE)
        setColorTwoLevel(level);
}

CheckPointInfo* GameInfo::getCurrentCheckPointInfo(int game) {
    return getCheckPointInfo(getCheckPointLevel(game), game);
}

// Raises the best score, then opens what the game's definition says. It works on memory and does
// not call saveData itself.
void GameInfo::passCheckPoint(int game, int score) {
    const GameDef* def = findGameDef(game);
    if (!def) return;
    // Read once up front: the code below raises the level, while the score and the stage
    // comparison belong to the level just won.
    const int level = getCheckPointLevel(game);
    if (CheckPointInfo* won = getCheckPointInfo(level, game)) {
        if (score > won->score) won->score = score;
    }
    const auto open = [this](int atLevel, int which) {
        if (CheckPointInfo* next = getCheckPointInfo(atLevel, which)) next->isOpened = true;
    };
    switch (def->winOpens) {
        case WIN_OPENS_GAME:
            open(level, def->nextGame);
            break;
        case WIN_OPENS_LEVEL:
            if (level >= kMaxLevel) {
                setPassAll(true);
            } else {
                setGameLevel(level + 1);
                // The table is in id order, so its front is the first game of the new level.
                open(level + 1, gameTable().front().id);
                // The stages that open once this level is passed.
                for (const GameDef& stage : gameTable()) {
                    // Compares with the level just passed, not the new one: a stage with
                    // opensAfterLevel 3 opens on the step from 3 to 4. The value 0 means no stage
                    // and matches no game level from 1 up.
                    if (stage.opensAfterLevel != level) continue;
                    setStageLevel(stage.levelSource, 1);
                    if (stage.announcedAsAdded) setShowAddChristmasHint(3);
                    setShowOpenChristmasHint(true);
                }
            }
            // Set for a step up and for the final pass alike; isPassAll tells the two apart.
            setShowPassHint(true);
            break;
        case WIN_OPENS_STAGE:
            // At level 5 the stage has nothing further to open, so just the score changes.
            if (level < kMaxLevel) {
                setStageLevel(def->levelSource, level + 1);
                open(level + 1, game);
            }
            break;
        default:
            break;
    }
}

// Thrown items, strongest first: the first owned one is in use.
const int kThrownByStrength[] = {MAGIC_BOTTLE, MAGIC_BRICK, MAGIC_SLIPPER};

MagicInfo* GameInfo::getMagicInfo() {
    for (int id : kThrownByStrength) {
        if (MagicInfo* owned = magics->get(id)) return owned;
    }
    // The unlimited chick is the fallback when no thrown item is left; removeMgicInfo refuses to
    // take it out.
    return magics->get(MAGIC_CHICK);
}

MagicInfo* GameInfo::getMagicInfo(int id) {
    return magics->get(id);
}

// Adds up the attack of the coming throws in the order getMagicInfo would pick the items, without
// spending any. Example: 2 bottles of attack 8, 1 brick of attack 5 and a chick of attack 1 give
// 16 + 5 + 2 = 23 for 5 throws.
int GameInfo::getAttackOfNextThrows(int throws) {
    int total = 0;
    for (int id : kThrownByStrength) {
        MagicInfo* owned = magics->get(id);
        if (!owned || throws <= 0) continue;
        // A negative count is treated as 0; otherwise the subtraction below would add throws.
        const int uses = std::min(throws, std::max(owned->count, 0));
        total += uses * owned->attack;
        throws -= uses;
    }
    MagicInfo* chick = magics->get(MAGIC_CHICK);
    // The throws left over go to the chick, or count 1 each if there is none.
    if (throws > 0) total += throws * (chick ? chick->attack : 1);
    return total;
}

// Merges by id: owning 3 and adding 2 gives 5 in the entry already held, which also keeps its own
// attack. After a merge the passed item is not the stored one, so look it up by id to change it
// later.
void GameInfo::addMagicInfo(MagicInfo* item) {
    if (!item) return;
    // The chick is unlimited: only the sign of its count means anything, so it stays -1.
    if (item->getId() == MAGIC_CHICK) item->count = -1;
    if (MagicInfo* owned = magics->get(item->getId())) {
        // Adding the very object already held would double its count, so that case is skipped.
        if (owned != item && item->getId() != MAGIC_CHICK)
            owned->count = saturatingAdd(owned->count, item->count);
        return;
    }
    magics->set(item->getId(), item);
}

void GameInfo::removeMgicInfo(MagicInfo* item) {
    if (!item || item->getId() == MAGIC_CHICK) return;
    magics->remove(item->getId());
}

// Uses up one piece and returns true when that was the last and the item has left the store: count
// 2 becomes 1 and gives false, count 1 becomes 0 and gives true. A negative count means unlimited
// and is never reduced.
bool GameInfo::spendMagic(MagicInfo* item) {
    if (!item || item->count < 0) return false;
    if (item->count > 1) {
        --item->count;
        return false;
    }
    item->count = 0;
    // The caller may still be using the item this frame.
    item->retain();
    // The retain and delayed release come before the removal, so dropping the dictionary's
    // reference does not destroy the item straight away.
    item->autorelease();
    removeMgicInfo(item);
    return true;
}

// Checks the price before changing anything, so a refusal leaves gold and items as they were. Gold
// equal to the price is enough: 30 gold buys an entry at 30 and leaves 0. Saving is up to the
// caller, as in ShopView::onBtnBuy.
bool GameInfo::buyShopItem(int index) {
    ShopItemConfig* entry = getShopItemConfig(index);
    if (!entry || state.coin < entry->price) return false;
    MagicInfo* item = MagicInfo::create(entry->id);
    item->attack = entry->amount;
    item->count = entry->uses;
    // For an item already owned this adds the uses to the existing entry, and the attack set above
    // is dropped with the new object.
    addMagicInfo(item);
    addCoin(-entry->price);
    return true;
}

ShopItemConfig* GameInfo::getShopItemConfig(int index) {
    return shopItems->get(index);
}
