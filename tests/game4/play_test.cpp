// Game 4 in play: the bath's layout, where a tap throws, the hits and their cap, ZIB's cost, the coin,
// the spawn rounds, the combo window, and the end of a round with its save record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "autoplay/Game4Bot.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/label.h"
#include "game4/game4_test.h"
#include "view/data/MagicInfo.h"

namespace {

// The hole most tests raise a riser at. startQuiet removes the spawn timer, so the tests place
// child, ZIB or coin themselves, wait out the splash and the rise, and tap just above the hole to
// throw. The checks then follow the item to its landing and read hits, clock, coins and the saved
// record. Since the outcome depends on what is above water when the item lands, the waits between
// raising and tapping are part of each case.
const zen::Vec2 kHole(240, 160);

TEST_F(Game4Test, LaysOutTheBath) {
    GameView4* view = startGame({hintShown()});
    ASSERT_NE(view, nullptr);
    for (CutSprite* riser : {view->getZib(), view->getChild()}) {
        EXPECT_EQ(riser->getZOrder(), 0);
        EXPECT_EQ(riser->getParent(), view);
    }
    EXPECT_EQ(view->getHitsLabel()->getString(), "00/10");
    EXPECT_EQ(view->getHitsLabel()->getPositionY(), 245);
    EXPECT_EQ(view->getHitsLabel()->getColor(), zen::Color3(255, 0, 0));
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), 100);
    EXPECT_EQ(view->getHitsToPass(), 10);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin24.mp3");
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // The first spawn round is made at the start of play: a riser waits under the water.
    EXPECT_TRUE(view->getChild()->getCutSize().height > 0 || view->getZib()->getCutSize().height > 0);
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

struct TapCase {
    zen::Vec2 at;
    bool throws;
};

void PrintTo(const TapCase& c, std::ostream* out) {
    *out << "(" << c.at.x << ", " << c.at.y << ")";
}

class WaterTapTest : public Game4Test, public ::testing::WithParamInterface<TapCase> {};

TEST_P(WaterTapTest, ATapThrowsOnlyInTheWater) {
    GameView4* view = startQuiet({hintShown()});
    ASSERT_NE(view, nullptr);
    tap(GetParam().at.x, GetParam().at.y);
    EXPECT_EQ(view->getItems()->count(), GetParam().throws ? 1u : 0u);
    // The hand is empty exactly while its item is in flight.
    EXPECT_EQ(view->getItemInHand()->isVisible(), !GetParam().throws);
}

// The edge of the water is not a plain rectangle: at x = 30 a tap at y = 90 throws and one at 220
// does not, while in the middle 160 throws but 80 and 240 do not.
INSTANTIATE_TEST_SUITE_P(Points, WaterTapTest,
                         ::testing::Values(TapCase{{240, 80}, false}, TapCase{{240, 240}, false},
                                           TapCase{{30, 90}, true}, TapCase{{30, 220}, false},
                                           TapCase{{240, 160}, true}, TapCase{{455, 100}, true}));

TEST_F(Game4Test, OneItemFliesAtATime) {
    GameView4* view = startQuiet({hintShown()});
    ASSERT_NE(view, nullptr);
    tap(200, 150);
    // begin() may be dereferenced only when something is in flight; otherwise the null is caught
    // by the assertion.
    zen::Sprite* first = view->getItems()->count() ? *view->getItems()->begin() : nullptr;
    ASSERT_NE(first, nullptr);
    tap(300, 150);
    ASSERT_EQ(view->getItems()->count(), 1u);
    // The same pointer shows that the second tap was ignored, not that it replaced the first item.
    EXPECT_EQ(*view->getItems()->begin(), first);
    runSeconds(0.4f);
    EXPECT_EQ(view->getItems()->count(), 0u);
    tap(300, 150);
    EXPECT_EQ(view->getItems()->count(), 1u);
}

struct HitCase {
    const char* name;
    int item;  // MAGIC_CHICK or a bought item
    // Hits made before the measured one, with the item of the case and outside the combo.
    int slipperHitsFirst;
    bool combo;
    const char* label;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class HitCountTest : public Game4Test, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCountTest, AHitOnTheChildScoresTheItemsAttack) {
    const HitCase c = GetParam();
    // The chick is in the hand without being bought, so only the other items need an owned count
    // in the record.
    GameView4* view = c.item == MAGIC_CHICK ? startQuiet({hintShown()})
                                            : startQuiet({hintShown(), records::owned(c.item, 10)});
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < c.slipperHitsFirst; ++i) hitChild(kHole);
    // Opened after the preliminary hits, so that only the last one is doubled.
    if (c.combo) view->doSkillDoubleTime();
    hitChild(kHole);
    EXPECT_EQ(view->getHitsLabel()->getString(), c.label);
    EXPECT_EQ(view->getItems()->count(), 0u);
    // One rise of the child can be hit once; hitChild has to raise it again for the next.
    EXPECT_FALSE(view->isChildHittable());
    // The label is made a string so that the text is compared, not two pointers. A full count ends
    // the round.
    EXPECT_EQ(view->isOver(), std::string(c.label) == "10/10");
}

// In the capped case four slipper hits give 4 * 2 = 8; the fifth is worth 4 in the combo and would
// make 12, but the count stops at the target of 10.
INSTANTIATE_TEST_SUITE_P(Cases, HitCountTest,
                         ::testing::Values(HitCase{"Chick", MAGIC_CHICK, 0, false, "01/10"},
                                           HitCase{"ChickInTheCombo", MAGIC_CHICK, 0, true, "02/10"},
                                           HitCase{"Slipper", MAGIC_SLIPPER, 0, false, "02/10"},
                                           HitCase{"SlipperInTheCombo", MAGIC_SLIPPER, 0, true, "04/10"},
                                           HitCase{"CappedAtTheTarget", MAGIC_SLIPPER, 4, true, "10/10"}),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(Game4Test, ASunkChildIsNotHit) {
    GameView4* view = startQuiet({hintShown()});
    ASSERT_NE(view, nullptr);
    view->generateChild(kHole);
    // Still under the water: the throw passes over the hole.
    runSeconds(1.0f);
    // The child surfaces 1.8 s after its splash. This throw is over by 1.0 + 0.46 = 1.46 s, so it
    // comes down while the child is still below.
    tap(kHole.x, kHole.y + 12);
    runSeconds(0.46f);
    EXPECT_EQ(view->getHits(), 0);
    EXPECT_TRUE(view->isChildHittable());
}

class ZibHitTest : public Game4Test, public ::testing::WithParamInterface<bool> {};

TEST_P(ZibHitTest, AHitOnZibCostsSecondsOutsideTheCombo) {
    const bool combo = GetParam();
    GameView4* view = startQuiet({hintShown()});
    ASSERT_NE(view, nullptr);
    if (combo) view->doSkillDoubleTime();
    raise(&GameView4::generateZib, kHole, 0.3f);
    // Read after the rise, because the clock has been running through the two seconds it takes.
    const int left = view->getCountDown()->getTimeLeft();
    ASSERT_TRUE(view->getZib()->isVisible());
    tap(kHole.x, kHole.y + 12);
    runSeconds(0.1f);
    ASSERT_TRUE(runUntil([&] { return view->getItems()->count() == 0; }, 0.4f));
    // The clock runs its seconds off quickly; the item broke on ZIB either way.
    runSeconds(0.5f);
    EXPECT_EQ(view->getZibHits(), combo ? 0 : 1);
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), combo ? left : left - 10);
    // In the combo the hit is not registered at all, so ZIB stays hittable; outside it he is used
    // up by the one hit.
    EXPECT_EQ(view->isZibHittable(), combo);
    EXPECT_EQ(view->getHits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Combo, ZibHitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InTheCombo" : "Outside";
                         });

TEST_F(Game4Test, ACoinTouchedOverSeveralTicksCountsOnce) {
    GameView4* view = startQuiet({hintShown()});
    ASSERT_NE(view, nullptr);
    view->generateCoin(zen::Vec2(100, 200));
    runSeconds(1.8f + 0.32f);
    CutSprite* coin = view->getCoin();
    ASSERT_TRUE(coin->isVisible());
    const zen::Vec2 hole = coin->getCutPoint();
    tap(hole.x, hole.y + 8);
    int contactTicks = 0;
    // Steps a single frame at a time, and the count is tested before each begin() because the item
    // may be removed in any frame.
    while (view->getItems()->count() > 0) {
        if (GameView4::checkCollisions(*view->getItems()->begin(), coin)) ++contactTicks;
        runFrames(1);
    }
    // The item lay on the coin for several ticks; the coin is still one coin.
    EXPECT_GE(contactTicks, 2);
    EXPECT_EQ(view->getCoinCount(), 1);
    EXPECT_TRUE(view->isCoinPicked());
    runSeconds(0.3f);
    EXPECT_FALSE(coin->isVisible());
}

TEST_F(Game4Test, AHoleAwayFromTheLastGivesUpAfterBoundedTries) {
    // From the middle of the spawn area few holes lie 150 away: the draws stop anyway.
    const zen::Vec2 middle(240, 160);
    int most = 0;
    for (long seed = 1; seed <= 300; ++seed) {
        srand48(seed);
        const zen::Vec2 p = GameView4::generatePointAwayFrom(middle);
        // The number of random draws is found by replay: this notes the value that follows the
        // call, then the same seed is drawn again until that value turns up. The draws before it
        // are those the call used.
        const long next = lrand48();
        srand48(seed);
        int draws = 0;
        while (lrand48() != next && draws < 10000) ++draws;
        most = std::max(most, draws);
        ASSERT_GE(p.y, 111);
        ASSERT_LE(p.y, 210);
        // The spawn area widens towards lower y. At y = 210 k is 0 and x runs from 140 to 340; at
        // y = 160 k is 30 and x runs from 110 to 370.
        const float k = 60.0f * (210 - p.y) / 100;
        ASSERT_GE(p.x, std::floor(140 - k));
        ASSERT_LE(p.x, k + 340);
    }
    // Each try takes two draws, one for each coordinate.
    EXPECT_LE(most, 2 * GameView4::AWAY_TRIES);
    // Some seeds did need the whole budget: without the bound they would have drawn on.
    EXPECT_EQ(most, 2 * GameView4::AWAY_TRIES);
}

class SpawnRoundTest : public Game4Test, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnRoundTest, EveryRoundMakesTheLevelsSplashes) {
    const int level = GetParam();
    GameView4* view = startQuiet({hintShown(), records::gameLevel(level)});
    ASSERT_NE(view, nullptr);
    const int waves = view->getLevelData()->getWavesTotal();
    for (int round = 0; round < 40; ++round) {
        // No time passes between the rounds, so earlier splashes are still on the bath and only
        // the difference belongs to this one.
        const int before = smallSplashes();
        view->generatePoint(0);
        ASSERT_EQ(smallSplashes() - before, waves) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpawnRoundTest, ::testing::Values(1, 3, 5));

TEST_F(Game4Test, TheSongOpensTheComboFiftySecondsIn) {
    GameView4* view = startGame({hintShown()});
    ASSERT_NE(view, nullptr);
    // Started with startGame, since startQuiet would already have used up three seconds of the
    // song. The looks at 49.9 s and 50.1 s enclose the opening, and the one at 57.1 s comes after
    // the combo has closed.
    runSeconds(49.9f);
    EXPECT_FALSE(view->isCombo());
    runSeconds(0.2f);
    EXPECT_TRUE(view->isCombo());
    EXPECT_TRUE(view->getComboEffect()->isVisible());
    runSeconds(7.0f);
    EXPECT_FALSE(view->isCombo());
    EXPECT_FALSE(view->getComboEffect()->isVisible());
}

struct WinCase {
    const char* name;
    // Idle seconds before the first throw, which lower the time left at the win.
    float waitFirst;
    bool hitZib;
    int score;
};

void PrintTo(const WinCase& c, std::ostream* out) {
    *out << c.name;
}

class WinTest : public Game4Test, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, TheWinIsKeptAtOnceAndTalliedASecondLater) {
    const WinCase c = GetParam();
    GameView4* view = startQuiet({hintShown(), records::gold(5), records::owned(MAGIC_SLIPPER, 10)});
    ASSERT_NE(view, nullptr);
    runSeconds(c.waitFirst);
    if (c.hitZib) {
        raise(&GameView4::generateZib, kHole, 0.3f);
        tap(kHole.x, kHole.y + 12);
        runSeconds(0.46f);
        ASSERT_EQ(view->getZibHits(), 1);
    }
    view->generateCoin(zen::Vec2(100, 200));
    runSeconds(1.8f + 0.32f);
    tap(view->getCoin()->getCutPoint().x, view->getCoin()->getCutPoint().y + 8);
    runSeconds(0.46f);
    ASSERT_EQ(view->getCoinCount(), 1);
    // A slipper scores 2, so five hits reach the target of 10.
    for (int i = 0; i < 5; ++i) hitChild(kHole);
    ASSERT_TRUE(view->isOver());
    ASSERT_TRUE(view->isWon());
    EXPECT_EQ(view->getHitsLabel()->getString(), "10/10");
    // Kept the moment it was won: score, game 5 opened, the coin credited.
    EXPECT_EQ(savedCheckPoint(1, 4)["score"].asInt(), c.score);
    EXPECT_TRUE(savedCheckPoint(1, 5)["isOpened"].asBool());
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 6);
    // One slipper went to the coin and five to the child; with ZIB hit as well, 10 - 6 - 1 = 3
    // remain.
    EXPECT_EQ(savedItemCount(MAGIC_SLIPPER), 10 - 6 - (c.hitZib ? 1 : 0));
    // Pausing is locked once the round is over; the tally follows after 1 s from the win.
    back();
    EXPECT_FALSE(view->isPaused());
    EXPECT_FALSE(view->getPauseDiag()->isVisible());
    ASSERT_TRUE(runUntil([&] { return view->getAddUpDiag()->isVisible(); }, 1.2f));
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    EXPECT_EQ(store().getCoin(), 6);
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");
}

// The hit on ZIB weighs more than an earlier finish: the middle case gets 200, while the later win
// without it gets 300.
INSTANTIATE_TEST_SUITE_P(Scores, WinTest,
                         ::testing::Values(WinCase{"QuickWithoutZib", 0, false, 500},
                                           WinCase{"MiddleWithZib", 56, true, 200},
                                           WinCase{"SlowWithoutZib", 80, false, 300}),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return info.param.name; });

TEST_F(Game4Test, LeavingBeforeTheTallyDropsItsStep) {
    GameView4* view = startQuiet({hintShown(), records::owned(MAGIC_SLIPPER, 10)});
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 5; ++i) hitChild(kHole);
    ASSERT_TRUE(view->isOver());
    EXPECT_TRUE(savedCheckPoint(1, 5)["isOpened"].asBool());
    // The tally must still be pending here, or leaving would have no step to drop.
    ASSERT_GT(view->getTasks()->count(), 0u);
    // Keeps the view alive through the change of scene so that it can be examined afterwards; the
    // release below balances it.
    view->retain();
    view->onBtnSelector(nullptr);
    runFrames(1);
    settle();
    EXPECT_EQ(sceneLayerType(), "GameSelector");
    EXPECT_EQ(view->getTasks()->count(), 0u);
    // Longer than the one second the tally waits, so a step that had survived would have run by
    // now.
    runSeconds(1.5f);
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    view->release();
    EXPECT_TRUE(savedCheckPoint(1, 5)["isOpened"].asBool());
}

}  // namespace

namespace {

TEST_F(Game4Test, TheLastBoughtItemSpentLeavesTheChickFlutteringInTheHand) {
    GameView4* view = startQuiet({hintShown(), records::owned(MAGIC_SLIPPER, 1)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getCurMagic()->getId(), MAGIC_SLIPPER);
    // Taken while the slipper is held, as the base for the chick's position 15 points higher.
    const float heldY = view->getItemInHand()->getPositionY();
    tap(240, 150);
    runSeconds(0.5f);
    EXPECT_EQ(view->getCurMagic()->getId(), MAGIC_CHICK);
    EXPECT_EQ(savedItemCount(MAGIC_SLIPPER), 0);
    EXPECT_FLOAT_EQ(view->getItemInHand()->getPositionY(), heldY + 15);
    // rfind from position 0 tests for a prefix; the rest of the name depends on the animation
    // frame showing at the moment.
    EXPECT_EQ(view->getItemInHand()->getDisplayFrame()->getName().rfind("chick/chick_fly_", 0), 0u);
    // The chick is never spent.
    tap(240, 150);
    runSeconds(0.5f);
    EXPECT_EQ(view->getCurMagic()->getId(), MAGIC_CHICK);
}

TEST_F(Game4Test, TheZorvantButtonOpensTheCombo) {
    GameView4* view = startQuiet({hintShown(), records::owned(MAGIC_ZORVANT, 1)});
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isCombo());
    tapNode(buttonIn(view, "gameui/zorvant_01.png"));
    runFrames(1);
    EXPECT_TRUE(view->isCombo());
    EXPECT_EQ(savedItemCount(MAGIC_ZORVANT), 0);
    // Just past the seven seconds a combo lasts.
    runSeconds(7.1f);
    EXPECT_FALSE(view->isCombo());
}

}  // namespace
