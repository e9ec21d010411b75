// Records that are signed but hostile (deep nesting, values at the ends of the int range) and records
// that cannot be used at all: the game starts on sound values and keeps an unusable record aside.
#include <climits>
#include <functional>
#include <vector>

#include "data_fixture.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/MagicInfo.h"

namespace {

using RecordFaultsTest = DataTest;

/// Signs raw document text as a save would.
std::string signedText(GameInfo* info, const std::string& text) {
    // The digest covers the encoded text and not the plain document, and it stands directly behind
    // that text with no separator. The stored digest length is what tells a reader where to split.
    std::string body = info->encode64(text);
    return body + GameInfo::makeDigest(body);
}

// The smallest document that passes the version check. Each test adds just the members it is
// about.
Json::Value versionOne() {
    Json::Value document;
    document["gameInfo"]["ver"] = 1;
    return document;
}

// An owned item is stored as id and count alone; the attack value is not part of the entry.
Json::Value item(int id, int count) {
    Json::Value entry;
    entry["id"] = id;
    entry["count"] = count;
    return entry;
}

TEST_F(RecordFaultsTest, ADeeplyNestedSignedRecordIsADamagedRecordAndTheGameStarts) {
    // The brackets are balanced and the digest fits, so only the depth is at fault. 1200 levels
    // exceed JsonCpp's default nesting limit of 1000, past which its reader throws instead of
    // returning false.
    const std::string deep = "{\"gameInfo\": " + std::string(1200, '[') + std::string(1200, ']') + "}";
    const std::string stored = signedText(info, deep);
    storeRaw(stored, 40);
    testing::internal::CaptureStderr();
    restart();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("not usable"), std::string::npos) << report;
    EXPECT_EQ(info->getGameLevel(), 1);
    // The backup is the stored text as it was, digest included, and not a decoded or repaired
    // form.
    EXPECT_EQ(zen::KeyValueStore::shared().getString("backup"), stored);
    // The defaults replace it, so the next start is clean.
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RecordFaultsTest, GoldSaturatesAtTheTopOfTheRangeAndSurvivesASave) {
    info->initValues();
    info->setCoin(INT_MAX - 5);
    // INT_MAX - 5 + 100 does not fit in an int, and signed overflow is undefined, so the sum has
    // to be limited before it is formed.
    info->addCoin(100);
    EXPECT_EQ(info->getCoin(), INT_MAX);
    info->saveData();
    restart();
    EXPECT_EQ(info->getCoin(), INT_MAX);
    // INT_MAX + INT_MIN is -1, which the lower limit turns into 0.
    info->addCoin(INT_MIN);
    EXPECT_EQ(info->getCoin(), 0);
}

TEST_F(RecordFaultsTest, OwnedItemCountsFromARecordStayInRange) {
    struct Case {
        const char* name;
        std::vector<Json::Value> items;
        int id;
        int count;  // expected
    };
    // Two entries of INT_MAX add up to INT_MAX instead of wrapping. Two of INT_MIN count as 0
    // each, and the brick is still listed as owned with no uses. The chick always ends at -1:
    // INT_MIN is replaced, and two entries of -1 do not add up to -2.
    const Case cases[] = {
        {"two full entries of one item",
         {item(MAGIC_SLIPPER, INT_MAX), item(MAGIC_SLIPPER, INT_MAX)},
         MAGIC_SLIPPER,
         INT_MAX},
        {"a count at the bottom of the range",
         {item(MAGIC_BRICK, INT_MIN), item(MAGIC_BRICK, INT_MIN)},
         MAGIC_BRICK,
         0},
        {"the chick at the bottom of the range", {item(MAGIC_CHICK, INT_MIN)}, MAGIC_CHICK, -1},
        {"the chick listed twice", {item(MAGIC_CHICK, -1), item(MAGIC_CHICK, -1)}, MAGIC_CHICK, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value document = versionOne();
        // append() turns the missing member into an array on the first pass.
        for (const Json::Value& entry : c.items) document["mis"].append(entry);
        storeSigned(document);
        restart();
        ASSERT_NE(info->getMagicInfo(c.id), nullptr);
        EXPECT_EQ(info->getMagicInfo(c.id)->count, c.count);
        // A save and a reload give the same counts: loading is not an operation that drifts.
        info->saveData();
        restart();
        EXPECT_EQ(info->getMagicInfo(c.id)->count, c.count);
    }
}

TEST_F(RecordFaultsTest, LevelsFromARecordAreBroughtIntoRangeBeforeKeysAreMade) {
    struct Case {
        int stored;
        int level, stage;  // expected game level, stage 6 and 7 levels
    };
    // The lowest game level is 1 but the lowest stage level is 0, so -3 loads as 1 and 0.
    // setGameLevel lets a negative level through, so the raise to 1 has to come from the load
    // itself.
    const Case cases[] = {{INT_MIN, 1, 0}, {-3, 1, 0}, {0, 1, 0}, {INT_MAX, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Json::Value document = versionOne();
        document["gameInfo"]["level"] = c.stored;
        document["gameInfo"]["christmasLevel"] = c.stored;
        document["gameInfo"]["colorTwoLevel"] = c.stored;
        document["gameInfo"]["isShowAddChistmas"] = 2;  // no migration of an old record
        storeSigned(document);
        restart();
        EXPECT_EQ(info->getGameLevel(), c.level);
        EXPECT_EQ(info->getChristmasPointLevel(), c.stage);
        EXPECT_EQ(info->getColorTwoLevel(), c.stage);
        ASSERT_NE(info->getCurrentCheckPointInfo(1), nullptr);
        // An entry's id is level * 20 + game: 21 for game 1 at level 1, and 101 at level 5. A
        // level out of range would give an id that matches no entry.
        EXPECT_EQ(info->getCurrentCheckPointInfo(1)->id, c.level * 20 + 1);
        // Stage level 0 means that the stage has not been reached, and then game 6 has no current
        // entry.
        EXPECT_EQ(info->getCurrentCheckPointInfo(6) != nullptr, c.stage > 0);
    }
}

TEST_F(RecordFaultsTest, ScoresFromARecordAreNeverNegative) {
    Json::Value document = versionOne();
    Json::Value entry;
    // 21 is 1 * 20 + 1, so this is game 1 at level 1.
    entry["id"] = 21;
    entry["isOpened"] = true;
    entry["score"] = INT_MIN;
    document["cpis"].append(entry);
    storeSigned(document);
    restart();
    EXPECT_EQ(info->getCheckPointInfo(1, 1)->score, 0);
    // The best score restarts from 0, so a win with 10 points counts as a new best.
    info->passCheckPoint(1, 10);
    EXPECT_EQ(info->getCheckPointInfo(1, 1)->score, 10);
}

// An unusable record is copied under "backup" and named once on stderr; the store keys then behave
// as before: a failed digest leaves the record as it is, the other cases write the defaults over it.
TEST_F(RecordFaultsTest, AnUnusableRecordIsKeptAsideAndNamedOnce) {
    // data is a function because each record has to be encoded and signed by the GameInfo under
    // test. defaultsWritten tells whether the start itself replaces the stored record.
    struct Case {
        const char* name;
        std::function<std::string(GameInfo*)> data;  // the stored "data"
        int digestLength;
        bool exists;
        const char* reason;
        bool defaultsWritten;
    };
    const auto valid = [](GameInfo* game) {
        Json::Value document = versionOne();
        document["gameInfo"]["gold"] = 77;
        return signedText(game, document.toStyledString());
    };
    // In the first row the last digest character becomes x, which is no hexadecimal digit, so the
    // digest differs whatever it was. The second row keeps a valid record and spoils only the
    // stored length.
    const Case cases[] = {
        {"a changed digest", [&](GameInfo* g) { return valid(g).substr(0, valid(g).size() - 1) + "x"; }, 40,
         true, "digest does not match", false},
        {"a digest length past the text", valid, 100000, true, "digest length", false},
        {"a newer version",
         [](GameInfo* g) {
             Json::Value document = versionOne();
             document["gameInfo"]["ver"] = 2;
             // Gold of 500 would show up in getCoin() if the newer record were applied in part.
             document["gameInfo"]["gold"] = 500;
             return signedText(g, document.toStyledString());
         },
         40, true, "version 2", true},
        {"text that is not JSON", [](GameInfo* g) { return signedText(g, "{\"gameInfo\": {\"ver\": 1,"); },
         40, true, "not a JSON object", true},
        {"a record not marked complete", valid, 40, false, "not marked", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.data(info);
        zen::KeyValueStore& store = zen::KeyValueStore::shared();
        // The keys are set one by one because storeRaw always marks the record as complete, and
        // the last row needs that mark to be false.
        store.setBool("isExists", c.exists);
        store.setString("data", stored);
        store.setInt("l", c.digestLength);
        // The rows share one store file, so the backup of the row before is cleared and can't pass
        // for a new one.
        store.setString("backup", "");
        store.flush();
        testing::internal::CaptureStderr();
        restart();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("the saved progress is not usable"), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        // The first line break is also the last character, so the report is exactly one line.
        EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
        EXPECT_EQ(info->getCoin(), 0);
        EXPECT_EQ(store.getString("backup"), stored);
        EXPECT_EQ(storedData() != stored, c.defaultsWritten);
        // The backup outlives the next save and restart.
        info->saveData();
        // This start reads the good record just saved. It must neither complain nor replace the
        // backup.
        restart();
        EXPECT_EQ(zen::KeyValueStore::shared().getString("backup"), stored);
    }
}

TEST_F(RecordFaultsTest, AUsableRecordSaysNothingAndMakesNoBackup) {
    info->initValues();
    info->setCoin(12);
    info->saveData();
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(info->getCoin(), 12);
    // The fallback "none" comes back only if the key was never written; an empty backup would read
    // as empty text.
    EXPECT_EQ(zen::KeyValueStore::shared().getString("backup", "none"), "none");
}

}  // namespace
