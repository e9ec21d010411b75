// Game 5 in play: the stage's layout, the power and the depth of a throw, touches that throw nothing,
// Y's blood and ZIB's cost, invincibility, the girls' waves, the coin, and the loss.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/label.h"
#include "game5/game5_test.h"
#include "view/data/MagicInfo.h"

namespace {

TEST_F(Game5Test, LaysOutTheStage) {
    GameView5* view = startGame({hintShown()});
    ASSERT_NE(view, nullptr);
    // Y is drawn 0.1 smaller than the floor's own scale at his height, which the next test puts at
    // 0.6875 for y = 200.
    EXPECT_FLOAT_EQ(view->getY()->getScale(), 0.5875f);
    EXPECT_EQ(view->getY()->getPositionY(), 200);
    EXPECT_EQ(view->getZib()->getPositionY(), 190);
    EXPECT_FLOAT_EQ(view->getZib()->getScale(), 1);
    EXPECT_NEAR(view->getVanishingPoint().y, 214.44f, 0.01f);
    EXPECT_EQ(view->getVanishingPoint().x, 240);
    for (int tag : {GameView5::PINK_TAG, GameView5::GOLDEN_TAG, GameView5::BLACK_TAG}) {
        EXPECT_FALSE(view->getGirl(tag)->isVisible());
        EXPECT_EQ(view->getGirl(tag)->getTag(), tag);
        EXPECT_EQ(view->getGirlLabel(tag)->getString(), " 8");
    }
    EXPECT_EQ(view->getGirl(GameView5::PINK_TAG)->getPosition(), zen::Vec2(160, 180));
    EXPECT_EQ(view->getPower()->getPosition(), zen::Vec2(465, 143));
    EXPECT_EQ(view->getPower()->getMaxProgress(), 30);
    EXPECT_FALSE(view->getBlood()->isVisible());
    EXPECT_EQ(view->getBlood()->getProgress(), 10);
    // The label counts damage dealt, not blood left: with all 10 blood still there it reads 00 of
    // 10.
    EXPECT_EQ(view->getDamageLabel()->getString(), "00/10");
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), 250);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin5.mp3");
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // gtest evaluates the streamed message only when the check fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

// Both expected values lie on 1 - y / 640: 49 / 640 is 0.0766 and leaves 0.9234, 200 / 640 is
// 0.3125 and leaves 0.6875.
TEST(Game5Floor, ScalesAndLandingPointsFollowThePerspective) {
    EXPECT_NEAR(GameView5::computeScale(49), 0.9234f, 0.0001f);
    EXPECT_NEAR(GameView5::computeScale(200), 0.6875f, 0.0001f);
}

// The landing lies on the line from the hand's side at (100, 49) to the vanishing point (240,
// 214.44), power / 30 of the way along. Power 15 is half way: x = 100 + 70 = 170 and y = 49 +
// 82.72 = 131.72.
struct DepthCase {
    int ticks;
    int power;
    zen::Vec2 landing;  // x < 0: the hand's x
};

void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << c.ticks << " ticks";
}

class ThrowDepthTest : public Game5Test, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ThrowDepthTest, TheHoldSetsThePowerAndThePowerTheDepth) {
    const DepthCase c = GetParam();
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    // Y and ZIB out of the way: the item flies its whole arc.
    hold(view->getY(), zen::Vec2(60, 200));
    // Off the centre line, a throw moves sideways as it goes deeper; from x = 240 the x check
    // would hold at every power.
    view->getHand()->setPositionX(100);
    down(1, 240, 160);
    runFrames(c.ticks);
    EXPECT_EQ(view->getPower()->getProgress(), c.power);
    up(1, 240, 160);
    ASSERT_EQ(view->getItems()->count(), 1u);
    zen::Sprite* item = *view->getItems()->begin();
    // The view drops the item from its list when it lands, so the test keeps its own reference to
    // read the final position, and gives it back with release() below.
    item->retain();
    runSeconds(0.4f);
    const zen::Vec2 landing(c.landing.x < 0 ? 100 : c.landing.x, c.landing.y);
    EXPECT_NEAR(item->getPositionX(), landing.x, 0.05f);
    EXPECT_NEAR(item->getPositionY(), landing.y, 0.05f);
    EXPECT_EQ(view->getItems()->count(), 0u);
    item->release();
    // The charge drains once the finger is up.
    runSeconds(0.2f);
    EXPECT_EQ(view->getPower()->getProgress(), 0);
}

// Power goes up by one a tick to 30 and is 0 at the next tick, so a hold of 31 lands at height 49
// instead of at the vanishing point.
INSTANTIATE_TEST_SUITE_P(Holds, ThrowDepthTest,
                         ::testing::Values(DepthCase{30, 30, {240, 214.44f}}, DepthCase{31, 0, {-1, 49}},
                                           DepthCase{15, 15, {170, 131.72f}}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return std::to_string(info.param.ticks) + "Ticks";
                         });

TEST_F(Game5Test, ALiftedFingerThrowsOnlyAfterATouchBeganHereAndNoneInFlight) {
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    // A finger that went down elsewhere (the hint's) lifts here: nothing.
    up(1, 240, 160);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_TRUE(throwAfter(10));
    // Lifted again while the first flies: nothing more, and that charge drains.
    EXPECT_FALSE(throwAfter(10));
    // Still one item means the first throw had not landed during the second hold, so it was the
    // flight that blocked the second.
    EXPECT_EQ(view->getItems()->count(), 1u);
}

TEST_F(Game5Test, ACancelledTouchStopsThePowerAndThrowsNothing) {
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    down(1, 240, 160);
    runFrames(12);
    cancel(1, 240, 160);
    EXPECT_FALSE(view->isTouching());
    EXPECT_EQ(view->getItems()->count(), 0u);
    runSeconds(0.2f);
    EXPECT_EQ(view->getPower()->getProgress(), 0);
    EXPECT_EQ(view->getItems()->count(), 0u);
    // The next touch charges from nothing and throws as usual.
    EXPECT_TRUE(throwAfter(5));
}

// The hold in ticks decides who is met when both stand at x = 240: 27 ticks aim at 49 + 165.44 x
// 27 / 30 = 197.9, close to Y's 200, while 20 ticks aim at 159.3, short of ZIB's 190.
struct YHitCase {
    const char* name;
    int item;
    bool wudi;
    bool zibInFront;
    int ticks;
    int bloodLost;
    int zibHits;
};

void PrintTo(const YHitCase& c, std::ostream* out) {
    *out << c.name;
}

class YHitTest : public Game5Test, public ::testing::WithParamInterface<YHitCase> {};

TEST_P(YHitTest, AThrowTakesItsAttackFromYUnlessZibIsInTheWay) {
    const YHitCase c = GetParam();
    // The chick needs no entry in the record; a bought item is given ten pieces, and the view then
    // throws it without being told to choose it.
    GameView5* view = c.item == MAGIC_CHICK ? startStill({hintShown()})
                                            : startStill({hintShown(), records::owned(c.item, 10)});
    ASSERT_NE(view, nullptr);
    if (c.zibInFront) hold(view->getZib(), zen::Vec2(240, 190));
    if (c.wudi) view->wudi();
    const int left = view->getCountDown()->getTimeLeft();
    throwAtY(c.ticks);
    EXPECT_EQ(bloodLeft(), 10 - c.bloodLost);
    char label[8];
    std::snprintf(label, sizeof label, "%02d/10", c.bloodLost);
    EXPECT_EQ(view->getDamageLabel()->getString(), label);
    EXPECT_EQ(view->getZibHits(), c.zibHits);
    runSeconds(1.0f);
    // The longest throw, its landing and this second take 0.54 + 0.42 + 1 = 1.96 s, so the clock
    // drops by one whole second. A hit on ZIB costs 50 more: 250 would become 199.
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), left - 1 - 50 * c.zibHits);
    EXPECT_EQ(view->getItems()->count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, YHitTest,
                         ::testing::Values(YHitCase{"Chick", MAGIC_CHICK, false, false, 27, 1, 0},
                                           YHitCase{"Brick", MAGIC_BRICK, false, false, 27, 3, 0},
                                           YHitCase{"ChickInTheCombo", MAGIC_CHICK, true, false, 27, 2, 0},
                                           // Aimed at Y over ZIB's head, it meets Y first.
                                           YHitCase{"OverZibsHead", MAGIC_CHICK, false, true, 27, 1, 0},
                                           // Aimed short, it meets ZIB first.
                                           YHitCase{"ZibInTheWay", MAGIC_CHICK, false, true, 20, 0, 1},
                                           YHitCase{"InvincibleZibLetsItPass", MAGIC_CHICK, true, true, 20, 2,
                                                    0}),
                         [](const ::testing::TestParamInfo<YHitCase>& info) { return info.param.name; });

TEST_F(Game5Test, TheComboLastsOneAndAHalfSecondsOfTheInvincibility) {
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    runSeconds(23.6f);
    EXPECT_FALSE(view->isInvincible());
    runSeconds(0.2f);
    EXPECT_TRUE(view->isInvincible());
    EXPECT_TRUE(view->isDouble());
    EXPECT_TRUE(view->getAura()->isVisible());
    runSeconds(1.5f);
    EXPECT_FALSE(view->isDouble());
    EXPECT_TRUE(view->isInvincible());
    runSeconds(4.0f);
    EXPECT_FALSE(view->isInvincible());
    EXPECT_FALSE(view->getAura()->isVisible());
}

// bloodBefore is the blood just before a chick's hit of 1, so the wave is judged at bloodBefore -
// 1. Golden alone comes at 5 of 10 on level 1, pink and black at 7 of 15 on level 2, all three at
// 10 of 20 on levels 3 and 4 and at 13 of 20 on level 5.
struct WaveCase {
    int level;
    int bloodBefore;
    bool pink, golden, black;
};

void PrintTo(const WaveCase& c, std::ostream* out) {
    *out << "level " << c.level << " blood " << c.bloodBefore;
}

class GirlWaveTest : public Game5Test, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(GirlWaveTest, TheGirlsComeAtTheLevelsBloodMark) {
    const WaveCase c = GetParam();
    GameView5* view = startStill({hintShown(), records::gameLevel(c.level)});
    ASSERT_NE(view, nullptr);
    view->getBlood()->setProgress(c.bloodBefore);
    throwAtY();
    ASSERT_EQ(bloodLeft(), c.bloodBefore - 1);
    EXPECT_EQ(view->getGirl(GameView5::PINK_TAG)->isVisible(), c.pink);
    EXPECT_EQ(view->getGirl(GameView5::GOLDEN_TAG)->isVisible(), c.golden);
    EXPECT_EQ(view->getGirl(GameView5::BLACK_TAG)->isVisible(), c.black);
    if (!c.pink && !c.golden && !c.black) return;
    EXPECT_FALSE(view->areGirlsInPlace());
    runSeconds(2.05f);
    EXPECT_TRUE(view->areGirlsInPlace());
    if (c.golden) {
        // Golden stops on the centre line in front of Y, so she takes the throws aimed at him;
        // pink and black stand 80 to either side.
        EXPECT_EQ(view->getGirl(GameView5::GOLDEN_TAG)->getPosition(), zen::Vec2(240, 172));
    }
    if (c.pink) {
        EXPECT_EQ(view->getGirl(GameView5::PINK_TAG)->getPosition(), zen::Vec2(160, 180));
    }
    if (c.black) {
        EXPECT_EQ(view->getGirl(GameView5::BLACK_TAG)->getPosition(), zen::Vec2(320, 180));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GirlWaveTest,
    ::testing::Values(WaveCase{1, 7, false, false, false}, WaveCase{1, 6, false, true, false},
                      WaveCase{2, 8, true, false, true}, WaveCase{3, 11, true, true, true},
                      WaveCase{4, 11, true, true, true}, WaveCase{5, 15, false, false, false},
                      WaveCase{5, 14, true, true, true}));

TEST_F(Game5Test, AtTheTopLevelTheHalfWaveWaitsForTheFirstToGo) {
    GameView5* view = startStill({hintShown(), records::gameLevel(5), records::owned(MAGIC_BOTTLE, 20)});
    ASSERT_NE(view, nullptr);
    view->getBlood()->setProgress(14);
    throwAtY();
    runSeconds(2.05f);
    ASSERT_TRUE(view->getGirl(GameView5::GOLDEN_TAG)->isVisible());
    // The golden girl stands in front of Y: two bottles (attack 4) take her 8 hits.
    throwAtY();
    EXPECT_EQ(view->getGirlLabel(GameView5::GOLDEN_TAG)->getString(), " 4");
    EXPECT_EQ(bloodLeft(), 10);
    throwAtY();
    runSeconds(0.6f);
    EXPECT_FALSE(view->getGirl(GameView5::GOLDEN_TAG)->isVisible());
    EXPECT_EQ(view->getGirlHitsLeft(GameView5::GOLDEN_TAG), 0);
    // Blood 10 is at half: pink and black still stand, so no wave comes yet.
    view->getBlood()->setProgress(10);
    throwAtY();
    EXPECT_EQ(bloodLeft(), 6);
    EXPECT_FALSE(view->getGirl(GameView5::GOLDEN_TAG)->isVisible());
    // Once all three are gone, the next hit at half blood calls the wave.
    for (int tag : {GameView5::PINK_TAG, GameView5::BLACK_TAG}) view->getGirl(tag)->setVisible(false);
    throwAtY();
    EXPECT_EQ(bloodLeft(), 2);
    EXPECT_TRUE(view->getGirl(GameView5::GOLDEN_TAG)->isVisible());
    // A new wave gives the girl her full 8 hits again, though she had 0 left from the first.
    EXPECT_EQ(view->getGirlLabel(GameView5::GOLDEN_TAG)->getString(), " 8");
}

TEST_F(Game5Test, ACoinTouchedOverSeveralTicksCountsOnce) {
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    hold(view->getY(), zen::Vec2(60, 200));
    while (!view->getCoin()) view->generateCoin();
    zen::Sprite* coin = view->getCoin();
    ASSERT_NEAR(coin->getPositionX(), 240, 0.01f);
    // The landing rule turned round: the power that lands at the coin's height is its part of the
    // way from 49 to 214.44, times 30. A coin at 131.72 would give 0.5 x 30 = 15 ticks.
    const int depth = static_cast<int>(std::lround((coin->getPositionY() - 49) / (214.44f - 49) * 30));
    EXPECT_TRUE(throwAfter(depth));
    int contactTicks = 0;
    while (view->getItems()->count() > 0) {
        // Looked at before each frame, while the list still holds the item; begin() may not be
        // read once it is empty.
        if (GameView5::checkCollisions(*view->getItems()->begin(), coin)) ++contactTicks;
        runFrames(1);
    }
    // With a single tick of contact the count of 1 would prove nothing about counting twice.
    EXPECT_GE(contactTicks, 2);
    EXPECT_EQ(view->getCoinCount(), 1);
    runSeconds(0.3f);
    EXPECT_EQ(view->getCoin(), nullptr);
}

TEST_F(Game5Test, AnIdleRoundLosesWhenTheClockRunsOut) {
    GameView5* view = startGame({records::gameLevel(5), records::gold(4)});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 82));
    EXPECT_FALSE(view->isWon());
    EXPECT_EQ(view->getItems()->count(), 0u);
    back();
    EXPECT_FALSE(view->isPaused());
    runSeconds(0.96f);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.06f);
    // The dialog comes one second after the loss: absent at 0.96 s, present at 1.02 s.
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_EQ(savedGameInfo()["level"].asInt(), 5);
    EXPECT_FALSE(savedGameInfo()["isPassAll"].asBool());
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 4);
    EXPECT_EQ(savedCheckPoint(5, 5)["score"].asInt(), 0);
}

}  // namespace

namespace {

TEST_F(Game5Test, EveryPlayingOfTheSongBringsItsInvincibility) {
    GameView5* view = startStill({hintShown()});
    ASSERT_NE(view, nullptr);
    // The song lasts 33 s; it starts again and its moment comes 23.7 s into the new playing.
    runSeconds(33.0f + 23.6f);
    // At 56.6 s the invincibility of the first playing is long over, as it had ended by 29.3 s.
    // What shows at 56.9 s therefore belongs to the second playing.
    EXPECT_FALSE(view->isInvincible());
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin5.mp3");
    runSeconds(0.3f);
    EXPECT_TRUE(view->isInvincible());
}

}  // namespace
