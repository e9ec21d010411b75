// The progress store's rules: clamps, wins, purchases, spending, prompts and the difficulty caches.
#include <gmock/gmock.h>

#include "data_fixture.h"
#include "engine/host_bridge.h"
#include "support/table_ids.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/LevelData4.h"
#include "view/data/LevelData6.h"
#include "view/data/LevelData7.h"
#include "view/data/MagicInfo.h"
#include "view/data/ShopItemConfig.h"

namespace {

using ProgressTest = DataTest;

// The fixture's SetUp resets the store but does not call initValues, so check points, items and
// the catalogue do not exist yet and their getters give null.
TEST_F(ProgressTest, ConstructorDefaultsBeforeTheStartUpFill) {
    EXPECT_EQ(info->getGameLevel(), 1);
    EXPECT_TRUE(info->isZH());
    EXPECT_EQ(info->getShowAddChristmasHint(), 1);
    EXPECT_EQ(info->getCheckPoint(), 1);
    EXPECT_EQ(info->getCheckPointInfo(1, 1), nullptr);
    EXPECT_EQ(info->getMagicInfo(), nullptr);
    EXPECT_EQ(info->getShopItemConfig(0), nullptr);
}

TEST_F(ProgressTest, StartUpFillTakesTheDeviceLanguage) {
    // Both languages are needed: Chinese is also the value before the fill, so a fill that ignored
    // the device would still pass with true alone.
    for (bool chinese : {false, true}) {
        platform.chinese = chinese;
        info->reset();
        info->initValues();
        EXPECT_EQ(info->isZH(), chinese);
    }
}

TEST_F(ProgressTest, SettersClampAboveFiveAndGoldAtZero) {
    struct Case {
        int value, level, gold;
    };
    // One value goes through four setters. 7 becomes 5 for the three levels but stays 7 as gold;
    // -3 stays -3 as a level, since the setters have no lower limit there, and becomes 0 as gold.
    const Case cases[] = {{7, 5, 7}, {5, 5, 5}, {0, 0, 0}, {-3, -3, 0}};
    for (const Case& c : cases) {
        info->setGameLevel(c.value);
        info->setChristmasPointLevel(c.value);
        info->setColorTwoLevel(c.value);
        info->setCoin(c.value);
        EXPECT_EQ(info->getGameLevel(), c.level);
        EXPECT_EQ(info->getChristmasPointLevel(), c.level);
        EXPECT_EQ(info->getColorTwoLevel(), c.level);
        EXPECT_EQ(info->getCoin(), c.gold);
    }
    info->setCoin(10);
    // 10 - 25 would be -15; adding a negative amount meets the same floor of zero as setCoin.
    info->addCoin(-25);
    EXPECT_EQ(info->getCoin(), 0);
}

TEST_F(ProgressTest, CheckPointOfNoGameShowsTheAssertBox) {
    // The ids of the table must raise no box, so that the single message counted below can come
    // only from the unknown id.
    for (const GameDef& game : gameTable()) info->setCheckPoint(game.id);
    EXPECT_TRUE(platform.messages.empty());
    info->setCheckPoint(idOfNoGame());
    // The check reports but does not refuse: the unknown id is stored all the same.
    EXPECT_EQ(info->getCheckPoint(), idOfNoGame());
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string& message = platform.messages[0];
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(message.rfind("Assert error: ", 0), 0u);
    // the line is whatever line the check sits on; it is not pinned here
    EXPECT_THAT(
        message,
        ::testing::MatchesRegex(
            "Assert error: Classes/view/data/GameInfo\\.cpp function:setCheckPoint line:[1-9][0-9]*"));
}

// One win: the state before it, the score reached and the state expected after it. stageLevel
// matters only for games 6 and 7, which have a stage counter of their own; the other games are
// played at gameLevel.
struct WinCase {
    const char* what;
    int game, gameLevel, stageLevel, score;
    int expectGameLevel, expectStage6, expectStage7, expectAddState;
    bool expectPassAll, expectPassHint, expectOpenNotice;
    int openedLevel, openedGame;  // 0: nothing new opened
};

// Game 5 is the one that raises the game level: won at level 3 it gives level 4, opens game 1
// there, moves stage 6 from 0 to 1 and turns the open notice on. Won at level 4 it does the same
// for stage 7 and sets the add state to 3. At level 5 there is nothing higher, so pass-all is set
// and the level stays.
const WinCase kWins[] = {
    {"game 2 opens game 3", 2, 2, 0, 300, 2, 0, 0, 1, false, false, false, 2, 3},
    {"game 4 opens game 5", 4, 1, 0, 300, 1, 0, 0, 1, false, false, false, 1, 5},
    {"game 5 at level 1", 5, 1, 0, 300, 2, 0, 0, 1, false, true, false, 2, 1},
    {"game 5 at level 3 opens stage 6", 5, 3, 0, 300, 4, 1, 0, 1, false, true, true, 4, 1},
    {"game 5 at level 4 opens stage 7", 5, 4, 0, 300, 5, 0, 1, 3, false, true, true, 5, 1},
    {"game 5 at level 5 passes all", 5, 5, 0, 300, 5, 0, 0, 1, true, true, false, 0, 0},
    {"game 6 raises its stage", 6, 1, 2, 300, 1, 3, 0, 1, false, false, false, 3, 6},
    {"game 6 at stage 5 stays", 6, 1, 5, 300, 1, 5, 0, 1, false, false, false, 0, 0},
    {"game 7 raises its stage", 7, 1, 4, 300, 1, 0, 5, 1, false, false, false, 5, 7},
};

TEST_F(ProgressTest, WinningAppliesTheProgressRules) {
    for (const WinCase& c : kWins) {
        SCOPED_TRACE(c.what);
        info->reset();
        info->initValues();
        info->setGameLevel(c.gameLevel);
        if (c.game == 6) info->setChristmasPointLevel(c.stageLevel);
        if (c.game == 7) info->setColorTwoLevel(c.stageLevel);
        // Must be read before the win, which can raise the level: game 5 won at level 1 leaves the
        // game level at 2, while the score belongs to the record of level 1.
        const int playedLevel = info->getCheckPointLevel(c.game);
        CheckPointInfo* played = info->getCurrentCheckPointInfo(c.game);
        ASSERT_NE(played, nullptr);
        // A lower score than the 300 of the rows, so that the win has something to replace.
        played->score = 100;

        info->passCheckPoint(c.game, c.score);
        EXPECT_EQ(info->getCheckPointInfo(playedLevel, c.game)->score, c.score);
        EXPECT_EQ(info->getGameLevel(), c.expectGameLevel);
        EXPECT_EQ(info->getChristmasPointLevel(), c.expectStage6);
        EXPECT_EQ(info->getColorTwoLevel(), c.expectStage7);
        EXPECT_EQ(info->getShowAddChristmasHint(), c.expectAddState);
        EXPECT_EQ(info->isPassAll(), c.expectPassAll);
        EXPECT_EQ(info->isShowPassHint(), c.expectPassHint);
        EXPECT_EQ(info->isShowOpenChristmasHint(), c.expectOpenNotice);
        if (c.openedLevel) {
            EXPECT_TRUE(info->getCheckPointInfo(c.openedLevel, c.openedGame)->isOpened);
        }

        // A lower score never replaces the best one.
        info->getCheckPointInfo(playedLevel, c.game)->score = 900;
        // The first win may have moved the level or the stage. Both are put back so that the
        // second win meets the record holding 900; otherwise it would score another one and the
        // check would prove nothing.
        info->setGameLevel(c.gameLevel);
        if (c.game == 6) info->setChristmasPointLevel(c.stageLevel);
        if (c.game == 7) info->setColorTwoLevel(c.stageLevel);
        info->passCheckPoint(c.game, c.score);
        EXPECT_EQ(info->getCheckPointInfo(playedLevel, c.game)->score, 900);
    }
}

TEST_F(ProgressTest, PurchasesAddUsesToTheOwnedItem) {
    info->initValues();
    info->setCoin(1000);
    // Two purchases of ten uses at 100 gold: the count becomes 10 + 10 = 20 and the gold 1000 -
    // 200 = 800. The second one adds to the owned object instead of creating another.
    ASSERT_TRUE(info->buyShopItem(MAGIC_SLIPPER));
    ASSERT_TRUE(info->buyShopItem(MAGIC_SLIPPER));
    MagicInfo* slipper = info->getMagicInfo(MAGIC_SLIPPER);
    ASSERT_NE(slipper, nullptr);
    EXPECT_EQ(slipper->count, 20);
    EXPECT_EQ(slipper->attack, 2);
    EXPECT_EQ(info->getCoin(), 800);
    EXPECT_EQ(info->getMagicInfo(), slipper);

    // Without an id, getMagicInfo gives the strongest owned item, so the brick (attack 3) takes
    // the slipper's place and the bottle (attack 4) the brick's.
    ASSERT_TRUE(info->buyShopItem(MAGIC_BRICK));
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_BRICK);
    ASSERT_TRUE(info->buyShopItem(MAGIC_BOTTLE));
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_BOTTLE);
    EXPECT_EQ(info->getCoin(), 400);

    // A refused purchase must leave no trace: the gold stays at 149 and the item is not added.
    info->setCoin(149);
    EXPECT_FALSE(info->buyShopItem(MAGIC_SEXYLADY));
    EXPECT_EQ(info->getCoin(), 149);
    EXPECT_EQ(info->getMagicInfo(MAGIC_SEXYLADY), nullptr);
    EXPECT_FALSE(info->buyShopItem(6));
}

TEST_F(ProgressTest, AddingAnOwnedIdAddsItsCountWithoutKeepingTheObject) {
    info->initValues();
    MagicInfo* first = MagicInfo::create(MAGIC_BRICK);
    first->count = 3;
    info->addMagicInfo(first);
    MagicInfo* second = MagicInfo::create(MAGIC_BRICK);
    second->count = 4;
    info->addMagicInfo(second);
    // The list keeps the first object and adds the second one's uses to it, 3 + 4 = 7. A caller
    // must not go on using the object it passed in as if it were the owned one.
    EXPECT_EQ(info->getMagicInfo(MAGIC_BRICK), first);
    EXPECT_EQ(first->count, 7);
    // Removal goes by id, not by object: second was never in the list, yet passing it removes
    // first. The chick below ignores removal, so there is an item left to throw.
    info->removeMgicInfo(second);
    EXPECT_EQ(info->getMagicInfo(MAGIC_BRICK), nullptr);
    info->removeMgicInfo(info->getMagicInfo(MAGIC_CHICK));
    EXPECT_NE(info->getMagicInfo(MAGIC_CHICK), nullptr);
}

TEST_F(ProgressTest, SpendingTheLastUseRemovesTheItemButNeverTheChick) {
    info->initValues();
    info->setCoin(100);
    ASSERT_TRUE(info->buyShopItem(MAGIC_SLIPPER));
    MagicInfo* slipper = info->getMagicInfo(MAGIC_SLIPPER);
    // A purchase gives ten uses. Nine throws return false and leave 9 down to 1; the tenth returns
    // true, which tells the caller that the item is gone from the list.
    for (int left = 9; left >= 1; --left) {
        EXPECT_FALSE(info->spendMagic(slipper));
        EXPECT_EQ(slipper->count, left);
    }
    EXPECT_TRUE(info->spendMagic(slipper));
    EXPECT_EQ(slipper->count, 0);  // still valid until the pool drains
    EXPECT_EQ(info->getMagicInfo(MAGIC_SLIPPER), nullptr);
    EXPECT_EQ(info->getMagicInfo()->getId(), MAGIC_CHICK);

    MagicInfo* chick = info->getMagicInfo();
    // The chick's count is compared with itself before and after, since throwing it uses nothing
    // up and does not remove it.
    const int count = chick->count;
    EXPECT_FALSE(info->spendMagic(chick));
    EXPECT_EQ(chick->count, count);
}

TEST_F(ProgressTest, TheNextThrowsCountEachItemUseByUseStrongestFirstThenTheChick) {
    info->initValues();
    // Attacks: bottle 4, brick 3, slipper 2, chick 1.
    struct Case {
        int bottles, slippers, throws, attack;
    };
    // With one bottle, two slippers and five throws the sum is 4 + 2 + 2 + 1 + 1 = 10: the chick
    // fills the throws that are left. Zero throws give 0.
    const Case cases[] = {{0, 0, 3, 3}, {0, 0, 0, 0},  {1, 2, 2, 6},
                          {1, 2, 3, 8}, {1, 2, 5, 10}, {0, 1, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bottles << " bottles " << c.slippers << " slippers " << c.throws);
        // Takes away the strongest item until the chick is the strongest, so that uses left from
        // the previous row do not add to this one.
        for (MagicInfo* owned = info->getMagicInfo(); owned->getId() != MAGIC_CHICK;
             owned = info->getMagicInfo())
            info->removeMgicInfo(owned);
        for (auto [id, uses] : {std::pair<int, int>{MAGIC_BOTTLE, c.bottles}, {MAGIC_SLIPPER, c.slippers}}) {
            // Zero in a row means the item is not owned at all, not that it is owned with no uses
            // left.
            if (uses == 0) continue;
            MagicInfo* item = MagicInfo::create(id);
            item->count = uses;
            info->addMagicInfo(item);
        }
        EXPECT_EQ(info->getAttackOfNextThrows(c.throws), c.attack);
    }
}

TEST_F(ProgressTest, PromptsAreDueAfter10080ClockUnits) {
    info->initValues();
    struct Step {
        int clock;
        bool refresh;
        bool due;
        int stamp;
    };
    // Due means at least 10080 units since the stamp: after the refresh at 20000, 30079 is one
    // short and 30080 is enough. In the last row the clock has gone back to 5000: the refresh
    // returns 5000 but the stamp stays at 20000, and no prompt is due.
    const Step steps[] = {
        {10079, false, false, 0},     {10080, false, true, 0},     {20000, true, false, 20000},
        {30079, false, false, 20000}, {30080, false, true, 20000}, {5000, true, false, 20000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clock);
        host.setSystemTimeOverride(step.clock);
        if (step.refresh) {
            EXPECT_EQ(info->refreshLastReviewTime(), step.clock);
            EXPECT_EQ(info->refreshLastMoreTime(), step.clock);
        }
        EXPECT_EQ(info->isShouldReviewTime(), step.due);
        EXPECT_EQ(info->isShouldMoreTime(), step.due);
        EXPECT_EQ(info->getLastReviewTime(), step.stamp);
        EXPECT_EQ(info->getLastMoreTime(), step.stamp);
    }
}

TEST_F(ProgressTest, UnreachableHostClockReadsZero) {
    // With no host part to answer, the clock reads 0, so no time has passed since the stamp of 0
    // and nothing is due.
    zen::HostBridge::shared().unregisterAll();
    info->initValues();
    EXPECT_FALSE(info->isShouldReviewTime());
    EXPECT_EQ(info->refreshLastReviewTime(), 0);
    EXPECT_EQ(info->getLastReviewTime(), 0);
}

TEST_F(ProgressTest, DifficultyRecordsAreCachedPerLevel) {
    info->initValues();
    LevelData4* first = info->getLevel4();
    EXPECT_EQ(info->getLevel4(), first);
    EXPECT_EQ(first->getLevel(), 1);
    info->setGameLevel(3);
    LevelData4* third = info->getLevel4();
    EXPECT_NE(third, first);
    EXPECT_EQ(third->getLevel(), 3);
    info->setGameLevel(1);
    EXPECT_EQ(info->getLevel4(), first);
    // The records must outlive the drain, so the cache needs its own hold on them; one kept by the
    // pool alone would be gone at the next line.
    zen::AutoreleasePool::shared().drain();
    EXPECT_EQ(info->getLevel4()->getTimeTotal(), 100);

    // These two follow the stage counters, not the game level: setting stage 6 to 2 changes its
    // record and leaves that of stage 7 at level 0.
    EXPECT_EQ(info->getLevel6()->getLevel(), 0);
    info->setChristmasPointLevel(2);
    EXPECT_EQ(info->getLevel6()->getTimeTotal(), 90);
    EXPECT_EQ(info->getLevel7()->getLevel(), 0);
}

TEST_F(ProgressTest, CatalogueDescriptionsUseTheLanguageOfTheStartUp) {
    info->initValues();
    EXPECT_EQ(info->getShopItemConfig(0)->description,
              "ZorvantStyle:Invincible 5 seconds.Can be used 5 times.");
    // The language is switched before the refill because the descriptions take their text at the
    // fill; the fixture's TearDown goes back to English.
    Lang::initLang(true);
    info->reset();
    info->initValues();
    EXPECT_EQ(info->getShopItemConfig(1)->description, "SEXLADY：增加时间20秒。可以使用5次。");
    EXPECT_EQ(info->getShopItemConfig(5)->description, "手机拍照替换游戏内人物头像。");
}

}  // namespace
