// The save record end to end through the key-value store: writing, reading, tampering, versions.
#include <openssl/evp.h>

#include <cctype>

#include "data_fixture.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/MagicInfo.h"

namespace {

using SaveRecordTest = DataTest;

// The cast matters: isdigit is undefined for a negative char. Capital letters are refused, and an
// empty text passes, so callers check the length themselves.
bool isLowerHex(const std::string& text) {
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    }
    return true;
}

// Progress far from the defaults, so that a load that applies nothing is visible.
void makeProgress(GameInfo* info) {
    info->setGameLevel(4);
    info->setCoin(321);
    info->setShowAds(false);
    info->setShowPassHint(true);
    info->setPassAll(true);
    info->setNeedRevalue(false);
    info->setShowedFirst(true);
    info->setShowedSecond(true);
    info->setChristmasPointLevel(2);
    info->setColorTwoLevel(3);
    info->setShowOpenChristmasHint(true);
    info->setShowAddChristmasHint(2);
    info->getCheckPointInfo(2, 3)->isOpened = true;
    info->getCheckPointInfo(2, 3)->score = 450;
    info->getCheckPointInfo(1, 1)->isShouldHint = false;
    // Gold is raised for the two purchases and then set back to 321, so the expected amount does
    // not depend on their prices. A failed ASSERT ends only this helper, not the test that called
    // it.
    info->setCoin(1000);
    ASSERT_TRUE(info->buyShopItem(3));
    ASSERT_TRUE(info->buyShopItem(0));
    info->setCoin(321);
}

// The two time stamps are left out on purpose of this check: a record of another version falls
// back to these defaults but keeps its stamps. As in makeProgress, a failed ASSERT leaves only the
// helper.
void expectDefaults(GameInfo* info) {
    EXPECT_EQ(info->getGameLevel(), 1);
    EXPECT_EQ(info->getCoin(), 0);
    EXPECT_TRUE(info->isShowAds());
    EXPECT_FALSE(info->isShowPassHint());
    EXPECT_FALSE(info->isPassAll());
    EXPECT_TRUE(info->isNeedRevalue());
    EXPECT_FALSE(info->isShowedFirstRevalue());
    EXPECT_FALSE(info->isShowedSecondRevalue());
    EXPECT_EQ(info->getChristmasPointLevel(), 0);
    EXPECT_EQ(info->getColorTwoLevel(), 0);
    EXPECT_FALSE(info->isShowOpenChristmasHint());
    EXPECT_EQ(info->getShowAddChristmasHint(), 1);
    for (int level = 1; level <= 5; ++level) {
        for (const GameDef& game : gameTable()) {
            CheckPointInfo* entry = info->getCheckPointInfo(level, game.id);
            ASSERT_NE(entry, nullptr);
            // Whether a game starts open comes from the game table and is the same at all five
            // levels, while the hint is due at level 1 alone.
            EXPECT_EQ(entry->isOpened, game.openAtStart) << level << "/" << game.id;
            EXPECT_EQ(entry->isShouldHint, level == 1);
            EXPECT_EQ(entry->score, 0);
        }
    }
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_CHICK);
    EXPECT_EQ(info->getMagicInfo(MAGIC_BRICK), nullptr);
}

TEST_F(SaveRecordTest, FirstStartWritesASignedRecord) {
    EXPECT_FALSE(info->isFileExists());
    info->initValues();
    EXPECT_TRUE(info->isFileExists());
    // Closing and opening the store again makes the checks below read what reached the file.
    zen::KeyValueStore::shared().close();
    zen::KeyValueStore::shared().open(path);
    EXPECT_EQ(zen::KeyValueStore::shared().getInt("l", 0), 40);
    std::string data = storedData();
    // Must come before the subtractions: with fewer than 40 characters the unsigned size would
    // wrap around to a huge number.
    ASSERT_GT(data.size(), 40u);
    std::string body = data.substr(0, data.size() - 40);
    EXPECT_TRUE(isLowerHex(data.substr(data.size() - 40)));
    // The record is the encoded body followed by 40 hex digits, and the digest covers the body as
    // stored, line breaks included, not the JSON text inside it.
    EXPECT_EQ(data.substr(data.size() - 40), independentRecordDigest(body));
    // Complete groups are broken into lines of 76 characters, each ended by CR LF.
    size_t lineStart = 0;
    // lineStart is the first character of the current line. The first break is found at 76, so the
    // next line starts at 78 and its break is expected at 154.
    for (size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", lineStart)) {
        EXPECT_EQ(at - lineStart, 76u);
        lineStart = at + 2;
    }
    // What follows the last break is a line of at most 76 characters with no break of its own. The
    // check after it makes sure that the loop saw at least one break.
    EXPECT_LT(body.size() - lineStart, 77u);
    EXPECT_GT(lineStart, 0u);

    Json::Value document = storedDocument();
    EXPECT_EQ(document["gameInfo"]["ver"].asInt(), 1);
    // Every game of the table at every level.
    EXPECT_EQ(document["cpis"].size(), 5 * gameTable().size());
    ASSERT_EQ(document["mis"].size(), 1u);
    // A fresh record holds a single item, id -1 with a negative count, which stands for unlimited
    // uses.
    EXPECT_EQ(document["mis"][0]["id"].asInt(), -1);
    EXPECT_LT(document["mis"][0]["count"].asInt(), 0);
}

TEST_F(SaveRecordTest, SecondStartReadsEveryMemberBack) {
    // The two stamps are taken at different times, 20000 and 25000, so that mixing them up on
    // saving or loading would show.
    host.setSystemTimeOverride(20000);
    info->initValues();
    makeProgress(info);
    info->refreshLastReviewTime();
    host.setSystemTimeOverride(25000);
    info->refreshLastMoreTime();
    info->saveData();

    // restart empties the progress store before filling it, so the values below can come only from
    // the file.
    restart();
    EXPECT_EQ(info->getGameLevel(), 4);
    EXPECT_EQ(info->getCoin(), 321);
    EXPECT_FALSE(info->isShowAds());
    EXPECT_TRUE(info->isShowPassHint());
    EXPECT_TRUE(info->isPassAll());
    EXPECT_FALSE(info->isNeedRevalue());
    EXPECT_TRUE(info->isShowedFirstRevalue());
    EXPECT_TRUE(info->isShowedSecondRevalue());
    EXPECT_EQ(info->getChristmasPointLevel(), 2);
    EXPECT_EQ(info->getColorTwoLevel(), 3);
    EXPECT_TRUE(info->isShowOpenChristmasHint());
    EXPECT_EQ(info->getShowAddChristmasHint(), 2);
    EXPECT_EQ(info->getLastReviewTime(), 20000);
    EXPECT_EQ(info->getLastMoreTime(), 25000);
    EXPECT_TRUE(info->getCheckPointInfo(2, 3)->isOpened);
    EXPECT_EQ(info->getCheckPointInfo(2, 3)->score, 450);
    EXPECT_FALSE(info->getCheckPointInfo(1, 1)->isShouldHint);
    EXPECT_TRUE(info->getCheckPointInfo(1, 2)->isShouldHint);
    ASSERT_NE(info->getMagicInfo(MAGIC_BRICK), nullptr);
    EXPECT_EQ(info->getMagicInfo(MAGIC_BRICK)->count, 10);
    EXPECT_EQ(info->getMagicInfo(MAGIC_BRICK)->attack, 3);
    ASSERT_NE(info->getMagicInfo(MAGIC_ZORVANT), nullptr);
    EXPECT_EQ(info->getMagicInfo(MAGIC_ZORVANT)->count, 5);
    // Two bought items are owned, and the brick, not the ZORVANT item, is the one that
    // getMagicInfo picks without an id.
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_BRICK);
    EXPECT_LT(info->getMagicInfo(MAGIC_CHICK)->count, 0);

    // Loading writes nothing: the stored record is the one saved above.
    std::string before = storedData();
    restart();
    EXPECT_EQ(storedData(), before);
}

TEST_F(SaveRecordTest, AnyChangedCharacterLeavesTheDefaultsAndTheRecordUntouched) {
    info->initValues();
    makeProgress(info);
    info->saveData();
    const std::string original = storedData();
    const size_t bodyLength = original.size() - 40;

    // Picked at the seams of the record: 75 is the last character of the first line, 76 and 77 its
    // CR LF, bodyLength - 1 the last of the body and bodyLength the first digit of the digest.
    // Every 97th character is added as a sample of the rest.
    std::vector<size_t> positions = {0, 1, 75, 76, 77, bodyLength - 1, bodyLength, original.size() - 1};
    for (size_t at = 0; at < original.size(); at += 97) positions.push_back(at);
    for (size_t at : positions) {
        SCOPED_TRACE(at);
        std::string edited = original;
        // An 'A' becomes 'B' and anything else 'A', so the character really changes while the
        // length stays the same; only the digest can give the edit away.
        edited[at] = edited[at] == 'A' ? 'B' : 'A';
        storeRaw(edited, 40);
        restart();
        expectDefaults(info);
        // A refused record is not overwritten by the start itself; the file keeps the edited text
        // until the next save.
        EXPECT_EQ(storedData(), edited);
    }
    // The next save replaces the edited record with a valid one.
    info->setCoin(9);
    info->saveData();
    restart();
    EXPECT_EQ(info->getCoin(), 9);
}

TEST_F(SaveRecordTest, DigestLengthThatDoesNotFitIsIgnored) {
    info->initValues();
    makeProgress(info);
    info->saveData();
    const std::string original = storedData();
    // 39 and 41 move the border between body and digest by one character, the last two are longer
    // than the whole record, and -1 and 0 leave no digest to compare. None of them may lead to
    // reading outside the text.
    for (int length : {-1, 0, 39, 41, static_cast<int>(original.size()) + 1, 1 << 30}) {
        SCOPED_TRACE(length);
        storeRaw(original, length);
        restart();
        expectDefaults(info);
        EXPECT_EQ(storedData(), original);
        // The wrong length stays in the store too: a refused start writes back neither the text
        // nor the length.
        EXPECT_EQ(zen::KeyValueStore::shared().getInt("l", 0), length);
    }
}

TEST_F(SaveRecordTest, CutShortRecordIsIgnored) {
    info->initValues();
    makeProgress(info);
    info->saveData();
    const std::string original = storedData();
    // The stored length is still 40, so the last 40 characters are taken as the digest whatever
    // they are. After a cut of 1 they begin with the last body character; a cut of 41 removes the
    // digest and one character of the body.
    for (size_t cut : {size_t(1), size_t(2), size_t(41), original.size() / 2}) {
        SCOPED_TRACE(cut);
        storeRaw(original.substr(0, original.size() - cut), 40);
        restart();
        expectDefaults(info);
    }
}

TEST_F(SaveRecordTest, SignedBodyCutInsideAGroupStillLoadsSafely) {
    info->initValues();
    makeProgress(info);
    info->saveData();
    const std::string data = storedData();
    for (size_t cut : {size_t(1), size_t(2), size_t(3), size_t(200)}) {
        SCOPED_TRACE(cut);
        // The cut is made in the body and a matching digest is put behind it, so the record passes
        // the digest check and the decoder and the JSON reader have to cope with the broken end.
        std::string body = data.substr(0, data.size() - 40 - cut);
        storeRaw(body + independentRecordDigest(body), 40);
        restart();
        // How much survives depends on the cut, so the checks ask only for a usable state: a level
        // from 0 to 5 and an item to throw.
        EXPECT_GE(info->getGameLevel(), 0);
        EXPECT_LE(info->getGameLevel(), 5);
        ASSERT_NE(info->getMagicInfo(), nullptr);
    }
}

TEST_F(SaveRecordTest, OtherVersionIsReplacedByDefaultsKeepingTheTimeStamps) {
    Json::Value document;
    // The program writes version 1. The level, gold and check point below must be dropped with the
    // other version, and only the two time stamps carried over.
    document["gameInfo"]["ver"] = 2;
    document["gameInfo"]["level"] = 4;
    document["gameInfo"]["gold"] = 50;
    document["gameInfo"]["lastReviewTime"] = 123;
    document["gameInfo"]["lastMoreTime"] = 456;
    document["cpis"][0]["id"] = 23;
    document["cpis"][0]["isOpened"] = true;
    storeSigned(document);

    restart();
    expectDefaults(info);
    EXPECT_EQ(info->getLastReviewTime(), 123);
    EXPECT_EQ(info->getLastMoreTime(), 456);
    // Unlike a record with a wrong digest, this one is replaced at the start: the file now holds
    // the defaults as version 1 with the old stamps, signed anew.
    Json::Value stored = storedDocument();
    EXPECT_EQ(stored["gameInfo"]["ver"].asInt(), 1);
    EXPECT_EQ(stored["gameInfo"]["level"].asInt(), 1);
    EXPECT_EQ(stored["gameInfo"]["lastReviewTime"].asInt(), 123);
    EXPECT_EQ(stored["gameInfo"]["lastMoreTime"].asInt(), 456);
    EXPECT_EQ(storedData().substr(storedData().size() - 40),
              independentRecordDigest(storedData().substr(0, storedData().size() - 40)));
}

// The first five numbers are what the record stores, the expect members what the getters give
// after the restart.
struct LoadCase {
    const char* what;
    int level, gold, christmasLevel, colorTwoLevel, addChristmas;
    int expectLevel, expectGold, expectChristmas, expectColorTwo, expectAddChristmas;
    bool expectOpenNotice;
};

// Clamps of the setters and the migration of records from before the second extra stage.
const LoadCase kLoadCases[] = {
    {"level above 5", 7, 10, 0, 0, 1, 5, 10, 0, 0, 1, true},
    {"negative gold", 2, -3, 0, 0, 1, 2, 0, 0, 0, 1, true},
    {"stage 6 level above 5", 2, 0, 9, 8, 1, 2, 0, 5, 5, 1, true},
    {"old record past level 3", 4, 0, 0, 0, 0, 4, 0, 1, 0, 3, false},
    {"old record above level 5", 6, 0, 2, 0, 0, 5, 0, 1, 0, 3, false},
    {"old record at level 3", 3, 0, 2, 0, 0, 3, 0, 2, 0, 0, true},
};

TEST_F(SaveRecordTest, LoadAppliesClampsAndMigratesOldRecords) {
    // An add state of 0 marks an old record. Past level 3 it is migrated: stored level 6 is first
    // clamped to 5, then stage 6 goes from 2 to 1, the add state becomes 3 and the open notice is
    // turned off. At level 3 the same record stays as it is, stage 2 and state 0 included.
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.what);
        Json::Value document;
        Json::Value& gameInfo = document["gameInfo"];
        gameInfo["ver"] = 1;
        gameInfo["level"] = c.level;
        gameInfo["gold"] = c.gold;
        gameInfo["christmasLevel"] = c.christmasLevel;
        gameInfo["colorTwoLevel"] = c.colorTwoLevel;
        gameInfo["isShowAddChistmas"] = c.addChristmas;
        // Stored as true in each row, so a false after loading can only be the work of the
        // migration.
        gameInfo["isShowChistmas"] = true;
        storeSigned(document);
        restart();
        EXPECT_EQ(info->getGameLevel(), c.expectLevel);
        EXPECT_EQ(info->getCoin(), c.expectGold);
        EXPECT_EQ(info->getChristmasPointLevel(), c.expectChristmas);
        EXPECT_EQ(info->getColorTwoLevel(), c.expectColorTwo);
        EXPECT_EQ(info->getShowAddChristmasHint(), c.expectAddChristmas);
        EXPECT_EQ(info->isShowAddChristmasHint(), c.expectAddChristmas == 0);
        EXPECT_EQ(info->isShowOpenChristmasHint(), c.expectOpenNotice);
    }
}

// JsonCpp's asInt raises an error for a string or an array, so the loader has to look at the type
// before converting; a record can be correctly signed and still hold such members.
TEST_F(SaveRecordTest, MembersOfTheWrongTypeReadAsZeroOrFalse) {
    Json::Value document;
    document["gameInfo"]["ver"] = 1;
    document["gameInfo"]["level"] = "three";
    document["gameInfo"]["gold"] = Json::Value(Json::arrayValue);
    document["gameInfo"]["isShowAds"] = "yes";
    // A text where the list of check points belongs is passed over, and the default entries stay:
    // game 1 is still open at level 3 below.
    document["cpis"] = "none";
    document["mis"][0] = 5;
    document["mis"][1]["id"] = MAGIC_CHICK;
    document["mis"][1]["count"] = 7;
    storeSigned(document);
    restart();
    // The unreadable level reads as 0, which is then brought up to the lowest game level.
    EXPECT_EQ(info->getGameLevel(), 1);
    EXPECT_EQ(info->getCoin(), 0);
    EXPECT_FALSE(info->isShowAds());
    EXPECT_TRUE(info->getCheckPointInfo(3, 1)->isOpened);
    // A malformed entry becomes item 0 with no uses; the chick stays unlimited whatever was stored.
    EXPECT_LT(info->getMagicInfo(MAGIC_CHICK)->count, 0);
}

TEST_F(SaveRecordTest, StoredChecksPointsReplaceTheDefaultEntries) {
    Json::Value document;
    document["gameInfo"]["ver"] = 1;
    document["gameInfo"]["level"] = 2;
    Json::Value entry;
    entry["id"] = 42;
    entry["isOpened"] = true;
    entry["isShouldHint"] = false;
    entry["score"] = 700;
    document["cpis"].append(entry);
    Json::Value slipper;
    slipper["id"] = MAGIC_SLIPPER;
    slipper["count"] = 4;
    document["mis"].append(slipper);
    storeSigned(document);
    restart();
    // The entry with id 42 is found at level 2, game 2, and replaces the default one there. Game 3
    // of the same level is not in the record and keeps its closed default.
    CheckPointInfo* loaded = info->getCheckPointInfo(2, 2);
    EXPECT_EQ(loaded->id, 42);
    EXPECT_TRUE(loaded->isOpened);
    EXPECT_FALSE(loaded->isShouldHint);
    EXPECT_EQ(loaded->score, 700);
    EXPECT_FALSE(info->getCheckPointInfo(2, 3)->isOpened);
    // The record lists no chick, and its slipper is the current item. Only id and count were
    // stored, so the attack of 2 follows from the id.
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_SLIPPER);
    EXPECT_EQ(info->getMagicInfo()->count, 4);
    EXPECT_EQ(info->getMagicInfo()->attack, 2);
}

}  // namespace

namespace {

std::string sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The digest arrives as raw bytes and length tells how many; the loop below writes each as two
    // digits, high four bits first, so 0x5a becomes "5a".
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
        text += "0123456789abcdef"[digest[i] >> 4], text += "0123456789abcdef"[digest[i] & 15];
    return text;
}

TEST_F(SaveRecordTest, RecordTextIsTheStyledTextOfItsDocument) {
    // The stored text is what JsonCpp's styled writer makes of the document it holds, byte for byte
    // (records written by earlier builds and their digests stay as they were); a fresh record's text
    // is the one every build so far has written.
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the rows must not capture anything; they get
        // the store and the host as arguments instead.
        void (*prepare)(GameInfo*, HostPartStandIn&);
        const char* textSha1;  // of a known text, or null
    } cases[] = {
#if ZORVANT_TEMPLATE_GAME
        // the template game's check points are in the record too
        {"fresh", [](GameInfo*, HostPartStandIn&) {}, nullptr},
#else
        {"fresh", [](GameInfo*, HostPartStandIn&) {}, "527774b21e1fa545692e079afab39928ea94236c"},
#endif
        {"progress", [](GameInfo* info, HostPartStandIn&) { makeProgress(info); }, nullptr},
        {"large numbers",
         [](GameInfo* info, HostPartStandIn& host) {
             // Values at or near the largest int, 2147483647, along with a negative score, check
             // that numbers of full length are written and read back unchanged.
             host.setSystemTimeOverride(2147480000);
             info->refreshLastReviewTime();
             info->refreshLastMoreTime();
             // Set before the purchases, which need the gold; the saved amount is therefore the
             // largest int less their prices.
             info->setCoin(2147483647);
             info->getCheckPointInfo(5, 7)->score = 2147483647;
             info->getCheckPointInfo(3, 2)->score = -12;
             ASSERT_TRUE(info->buyShopItem(5));
             ASSERT_TRUE(info->buyShopItem(1));
             ASSERT_TRUE(info->buyShopItem(1));
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the memory is emptied here, not the file: from the second row on, initValues loads
        // what the row before has saved. The fresh row must therefore stay first, or its text
        // would no longer be that of a first start.
        info->reset();
        zen::AutoreleasePool::shared().drain();
        host.setSystemTimeOverride(0);
        info->initValues();
        c.prepare(info, host);
        info->saveData();
        const std::string data = storedData();
        ASSERT_GT(data.size(), 40u);
        const std::string text = info->decode64(data.substr(0, data.size() - 40));
        // storedDocument parses the stored text and the styled writer produces it again, so a
        // difference in spacing, member order or number format shows up here.
        EXPECT_EQ(text, storedDocument().toStyledString());
        if (c.textSha1) {
            EXPECT_EQ(sha1Hex(text), c.textSha1) << text;
        }
    }
}

}  // namespace
