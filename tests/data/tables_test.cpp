// The fixed tables: difficulty rows per game and level, item looks, the shop catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/object.h"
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

// Checks fixed tables by creating records through `create` with a level, id or index and comparing
// what they report with literal values written here. The level tests hand `expectRows` a list of
// rows and a lambda that flattens a record's own getters into a vector, so one loop serves seven
// record types. Item looks and shop entries are compared field by field in their own loops.
// Records are left to the shared autorelease pool, which is drained once the last one has been
// read, so a record pointer must not be used after that.
struct LevelCase {
    const char* what;
    int level;
    int timeTotal;
    std::vector<double> fields;  // the record's other fields in declaration order
};

// `T` cannot be deduced from a lambda, so callers name the record type explicitly. The function
// must return void, because the ASSERT macros leave it with a plain `return`.
template <class T>
void expectRows(const std::vector<LevelCase>& cases, std::function<std::vector<double>(T*)> fieldsOf) {
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        T* record = T::create(c.level);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getLevel(), c.level);
        EXPECT_EQ(record->getTimeTotal(), c.timeTotal);
        std::vector<double> fields = fieldsOf(record);
        // Stops before the loop below indexes both vectors, since a getter added to a lambda but
        // not to its rows would read past the end of the shorter one.
        ASSERT_EQ(fields.size(), c.fields.size());
        // Compares at float precision, so a value such as 1.2 matches whether the getter returns
        // it as float or double. The streamed index tells which getter in the lambda's order
        // disagreed.
        for (size_t i = 0; i < fields.size(); ++i) EXPECT_FLOAT_EQ(fields[i], c.fields[i]) << i;
    }
    zen::AutoreleasePool::shared().drain();
}

TEST(LevelData, Game1Rows) {
    expectRows<LevelData1>({{"level 1", 1, 150, {2, 1.2, 3}}, {"level 5", 5, 50, {1, 0.2, 1}}}, [](LevelData1*
                                                                                                       r) {
        // The order must follow the rows: level 1's {2, 1.2, 3} is read as chick maximum 2, fly
        // time 1.2 and back times 3. Integer getters need the `double(...)` cast because a braced
        // list rejects narrowing from int.
        return std::vector<double>{double(r->getChickCountMax()), r->getFlyTime(), double(r->getBackTimes())};
    });
}

TEST(LevelData, Game2Rows) {
    // The last two values trade off: 2.2 open plus 0.8 closed at level 1 and 1.2 plus 1.8 at level
    // 4 both make a cycle of 3.0.
    expectRows<LevelData2>(
        {{"level 1", 1, 150, {8, 3, 30, 0.3, 2.2, 0.8}}, {"level 4", 4, 60, {6, 5, 30, 0.3, 1.2, 1.8}}},
        [](LevelData2* r) {
            return std::vector<double>{double(r->getChickCount()),    double(r->getPassHitNum()),
                                       double(r->getZibTimeReduce()), r->getDoorOpenSpeed(),
                                       r->getDoorOpenedTime(),        r->getDoorClosedTime()};
        });
}

TEST(LevelData, Game3Rows) {
    expectRows<LevelData3>(
        {{"level 1", 1, 60, {10, 3}}, {"level 3", 3, 110, {8, 2}}, {"level 5", 5, 135, {7, 1}}},
        [](LevelData3* r) {
            return std::vector<double>{double(r->getGirlHitNum()), double(r->getFailHitNum())};
        });
}

TEST(LevelData, Game4Rows) {
    expectRows<LevelData4>(
        {{"level 2", 2, 120, {15, 10, 0.3, 2}}, {"level 5", 5, 210, {30, 40, 0.2, 5}}}, [](LevelData4* r) {
            return std::vector<double>{double(r->getPassHitNum()), double(r->getZibReduceTime()),
                                       r->getOutSpeed(), double(r->getWavesTotal())};
        });
}

TEST(LevelData, Game5Rows) {
    expectRows<LevelData5>(
        {{"level 1", 1, 250, {10, 8, 50}}, {"level 5", 5, 80, {20, 8, 70}}}, [](LevelData5* r) {
            return std::vector<double>{double(r->getBloodTotal()), double(r->getGirlHitNum()),
                                       double(r->getZibReduceTime())};
        });
}

TEST(LevelData, Game6RowsWithTheOtherRowOutsideOneToFive) {
    // Levels 0 and 6 expect the same row, yet `getLevel` must still return the 0 or 6 asked for,
    // not a clamped level. That row differs from level 1 only in the hero count, 6 against 8,
    // which is what tells the two apart.
    expectRows<LevelData6>({{"not opened", 0, 60, {10, 6, 3, 2, 3}},
                            {"level 1", 1, 60, {10, 8, 3, 2, 3}},
                            {"level 3", 3, 120, {8, 8, 3, 4, 3}},
                            {"level 5", 5, 150, {7, 8, 3, 6, 3}},
                            {"above 5", 6, 60, {10, 6, 3, 2, 3}}},
                           [](LevelData6* r) {
                               return std::vector<double>{
                                   r->getFireInterval(), double(r->getHeroCount()), r->getFireFlightTime(),
                                   double(r->getHeroKeepCount()), r->getHeroWalkTime()};
                           });
}

TEST(LevelData, Game7RowsWithTheOtherRowOutsideOneToFive) {
    // Levels 0 and -1 share a row with 60 seconds and target lives of 30 and 60, well apart from
    // level 1's 80 seconds, 15 and 10.
    expectRows<LevelData7>({{"not opened", 0, 60, {30, 60, 1, 1.2, 1.6}},
                            {"level 1", 1, 80, {15, 10, 1, 1.4, 1.4}},
                            {"level 4", 4, 130, {10, 10, 2, 1.2, 1.1}},
                            {"level 5", 5, 155, {10, 10, 2, 1.1, 1.0}},
                            {"negative", -1, 60, {30, 60, 1, 1.2, 1.6}}},
                           [](LevelData7* r) {
                               return std::vector<double>{double(r->getTargetLife()),
                                                          double(r->getMiddleTargetLife()),
                                                          double(r->getItemsPerHand()), r->getSpotInterval(),
                                                          r->getItemFlightTime()};
                           });
}

struct LookCase {
    int id;
    const char* icon;
    const char* item;
    const char* broken;
    int frames;
    int attack;  // without a catalogue (the progress store not filled)
};

// Ids -1 and 0 expect identical looks. Id 2 has its own icon and item image but breaks with the
// chick's images, and id 6 uses one image for both icon and item, with two broken frames and no
// attack.
const LookCase kLooks[] = {
    {-1, "gameui/icon_chick.png", "chick.png", "magic/chick", 3, 1},
    {0, "gameui/icon_chick.png", "chick.png", "magic/chick", 3, 1},
    {2, "gameui/icon_slipper.png", "slipper.png", "magic/chick", 3, 2},
    {3, "gameui/icon_brick.png", "brick.png", "magic/brick", 3, 3},
    {4, "gameui/icon_bottle.png", "bottle.png", "magic/bottle", 3, 4},
    {6, "gold/gold_01.png", "gold/gold_01.png", "goldef/gold_ef", 2, 0},
};

TEST(MagicInfo, LooksAndStrengthByKind) {
    for (const LookCase& c : kLooks) {
        SCOPED_TRACE(c.id);
        MagicInfo* item = MagicInfo::create(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getId(), c.id);
        EXPECT_EQ(item->getIconImg(), c.icon);
        EXPECT_EQ(item->getItemImg(), c.item);
        EXPECT_EQ(item->getBrokenImgs(), c.broken);
        EXPECT_EQ(item->getBrokenFrames(), c.frames);
        // For ids 2, 3 and 4 the expected attack equals the `amount` that the catalogue test
        // expects at the same indexes.
        EXPECT_EQ(item->attack, c.attack);
        EXPECT_EQ(item->count, 0);
    }
    zen::AutoreleasePool::shared().drain();
}

TEST(ShopItemConfig, CatalogueEntries) {
    struct Entry {
        const char* image;
        // Where the description gives numbers, `amount` and `uses` repeat them: entry 1 has 20 and
        // 5 for "20 seconds" and "5 times". A change to one needs the other changed too.
        int price, amount, uses;
        const char* description;
    };
    const Entry entries[] = {
        {"shop/skill_01.png", 200, 5, 5, "ZorvantStyle:Invincible 5 seconds.Can be used 5 times."},
        {"shop/skill_02.png", 150, 20, 5, "Sexlady:Increase the time of 20 seconds.Can be used 5 times."},
        {"shop/skill_slipper.png", 100, 2, 10, "Attack 2.Can be used 10 times."},
        {"shop/skill_brick.png", 150, 3, 10, "Attack 3.Can be used 10 times."},
        {"shop/skill_bottle.png", 250, 4, 10, "Attack 4.Can be used 10 times."},
        {"shop/avatar.png", 500, 0, 1, "Phone camera to replace the in-game avatar."},
    };
    // The position in `entries` is the id passed to `create`, so order matters. A new entry must
    // also raise this bound and the first rejected index below.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ShopItemConfig* entry = ShopItemConfig::create(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, i);
        EXPECT_EQ(entry->image, entries[i].image);
        EXPECT_EQ(entry->price, entries[i].price);
        EXPECT_EQ(entry->amount, entries[i].amount);
        EXPECT_EQ(entry->uses, entries[i].uses);
        EXPECT_EQ(entry->description, entries[i].description);
    }
    // The indexes just outside 0 to 5 must give null rather than a fallback record, unlike the
    // level tables for games 6 and 7.
    EXPECT_EQ(ShopItemConfig::create(6), nullptr);
    EXPECT_EQ(ShopItemConfig::create(-1), nullptr);
    zen::AutoreleasePool::shared().drain();
}

}  // namespace
