// Game 2 in play: the power bar and the kind of throw, the doors, the hits on the frog and on ZIB,
// off-centre throws, the coin, the combo window, the loss on the landing that makes the pass count
// unreachable, and fingers taken away.
#include <gtest/gtest.h>

#include <string>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/label.h"
#include "game2/game2_test.h"
#include "support/case_names.h"
#include "view/data/LevelData2.h"
#include "view/data/MagicInfo.h"

namespace {

// The expected clock, throw count and pass count are those of game level 1, since only the hint
// flag is edited in the record. The hint is marked as shown so that it doesn't cover the room.
TEST_F(Game2Test, LaysOutTheRoom) {
    GameView2* view = startGame2({hintShown()});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrog()->getPosition(), zen::Vec2(246, 187));
    EXPECT_EQ(view->getZib()->getPosition(), zen::Vec2(240, 122));
    EXPECT_EQ(view->getLeftDoor()->getZOrder(), 1);
    EXPECT_TRUE(view->getRightDoor()->isFlipX());
    EXPECT_FALSE(view->getCoin()->isVisible());
    EXPECT_EQ(view->getPower()->getMaxProgress(), GameView2::POWER_MAX);
    EXPECT_EQ(view->getPower()->getPosition(), zen::Vec2(465, 143));
    EXPECT_EQ(view->getThrowsLabel()->getString(), "8");
    EXPECT_EQ(view->getHitsLabel()->getString(), "0/3");
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), 150);
    EXPECT_EQ(view->getItemInHand()->getFrameName(), "chick.png");
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin24.mp3");
    // The view must be the listener of the one shared SoundUtils object; that object outlives a
    // single round, so the check is by identity with this view.
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // The streamed message is evaluated only when the check fails, and then the list has an entry,
    // so front() is never called on an empty list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

// One release: the finger is held for `frames` frames and the bar must then read `power`. The two
// differ once the bar has run past its top, as 32 frames give a power of 1.
struct PowerCase {
    const char* name;
    int frames;
    int power;
    int kind;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PowerCase& c, std::ostream* out) {
    *out << c.name;
}

class PowerTest : public Game2Test, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerTest, TheReleaseChoosesTheThrow) {
    const PowerCase& c = GetParam();
    GameView2* view = startGame2({hintShown()});
    // The steps of releaseWithPower are written out here because the bar has to be read while the
    // finger is still down.
    down(1, FINGER_X, FINGER_Y);
    runFrames(c.frames);
    EXPECT_TRUE(view->isCharging());
    EXPECT_EQ(view->getPower()->getProgress(), c.power);
    up(1, FINGER_X, FINGER_Y);
    runFrames(1);
    EXPECT_FALSE(view->isCharging());
    EXPECT_EQ(view->getReleaseKind(), c.kind);
    EXPECT_EQ(view->getFlightKind(), c.kind);
    EXPECT_EQ(view->getItems()->count(), 1u);
    EXPECT_EQ(view->getThrowsLeft(), 7);
    EXPECT_EQ(view->getThrowsLabel()->getString(), "7");
    // The bar is not reset by the release: it drains three steps a frame.
    EXPECT_EQ(view->getPower()->getProgress(), std::max(0, c.power - 3));
}

// The values sit on both sides of each border: 9 and 10 part weak from middle, 19 and 20 part
// middle from strong. The last case shows that a full bar starts again from empty instead of
// staying at the top.
INSTANTIATE_TEST_SUITE_P(Powers, PowerTest,
                         ::testing::Values(PowerCase{"NineIsWeak", 9, 9, GameView2::THROW_WEAK},
                                           PowerCase{"TenIsMiddle", 10, 10, GameView2::THROW_MIDDLE},
                                           PowerCase{"NineteenIsMiddle", 19, 19, GameView2::THROW_MIDDLE},
                                           PowerCase{"TwentyIsStrong", 20, 20, GameView2::THROW_STRONG},
                                           PowerCase{"ThirtyIsStrong", 30, 30, GameView2::THROW_STRONG},
                                           PowerCase{"PastTheTopWrapsToWeak", 32, 1, GameView2::THROW_WEAK}),
                         CaseName());

// The second hold lasts only 2 frames, so its release falls well inside the first item's flight.
// The flight kind must outlast that release and return to THROW_NONE only when the item is gone.
TEST_F(Game2Test, OneItemInFlightAtATime) {
    GameView2* view = startGame2({hintShown()});
    releaseWithPower(25);
    ASSERT_EQ(view->getItems()->count(), 1u);
    // A second release while it flies is lost and costs nothing.
    releaseWithPower(2);
    EXPECT_EQ(view->getItems()->count(), 1u);
    EXPECT_EQ(view->getThrowsLeft(), 7);
    EXPECT_EQ(view->getFlightKind(), GameView2::THROW_STRONG);
    ASSERT_TRUE(runUntil([&] { return view->getItems()->count() == 0; }, 1));
    EXPECT_EQ(view->getFlightKind(), GameView2::THROW_NONE);
}

// The doors of game level 5: 0.3 s sliding, open 1.0 s, shut 2.0 s. A strong throw reaches the
// doorway 0.4 s after its release; `arrival` counts frames from the moment the doors are shut.
struct DoorCase {
    const char* name;
    // At 50 frames a second the doors are shut for frames 0 to 100, slide open until 115, stay
    // open until 165 and slide shut until 180. The cases aim near the middle of these stretches,
    // so a frame of drift doesn't change the result.
    int arrival;
    bool passes;
};

void PrintTo(const DoorCase& c, std::ostream* out) {
    *out << c.name;
}

class DoorTest : public Game2Test, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTest, AStrongThrowPassesOnlyWhileTheDoorsAreOpen) {
    const DoorCase& c = GetParam();
    GameView2* view = startGame2({hintShown(), records::gameLevel(5)});
    ASSERT_FLOAT_EQ(view->getLevelData()->getDoorClosedTime(), 2.0f);
    // The moment the right door has finished shutting.
    ASSERT_TRUE(runUntil([&] { return view->isDoorsOpen(); }, 4));
    // Waiting for open and then for shut catches the change itself. Doors found shut at the start
    // of the round would leave the time already spent shut unknown, and `arrival` is counted from
    // this moment.
    ASSERT_TRUE(runUntil([&] { return !view->isDoorsOpen(); }, 4));
    // The arrival frame less 20 frames of charging and 20 of flight. For arrival 140 the finger
    // goes down at frame 100, lifts at 120 and the item is at the doorway at 140; an arrival under
    // 40 can't be reached.
    const int holdFrom = c.arrival - 20 - 20;
    ASSERT_GE(holdFrom, 0);
    runFrames(holdFrom);
    releaseWithPower(20);
    ASSERT_EQ(view->getFlightKind(), GameView2::THROW_STRONG);
    // One frame after the doorway.
    runFrames(20);
    // An item stopped by the doors is already removed, while one that passed is still on its way.
    // No hit may be counted yet in either case.
    EXPECT_EQ(view->getItems()->count(), c.passes ? 1u : 0u);
    EXPECT_EQ(view->getHits(), 0);
}

// The doors count as shut until they are fully open, and as open until they are fully shut, which
// is why the two sliding cases differ.
INSTANTIATE_TEST_SUITE_P(Doors, DoorTest,
                         ::testing::Values(DoorCase{"Shut", 40, false}, DoorCase{"SlidingOpen", 108, false},
                                           DoorCase{"Open", 140, true}, DoorCase{"SlidingShut", 172, true}),
                         CaseName());

// Throws through the open doorway from the middle or from far off it, at the frog or at ZIB.
struct HitCase {
    const char* name;
    int kind;
    bool offCentre;
    bool combo;
    // The item put in the record for the throw. The chick is what the hand holds without one, so
    // it is not added.
    int item;
    int hits;
    // The penalty alone, without the seconds the clock loses by its own ticking.
    int secondsLost;
    const char* hitsLabel;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class Game2HitTest : public Game2Test, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Game2HitTest, WhatAThrowThroughTheDoorwayMeets) {
    const HitCase& c = GetParam();
    // The zorvant is owned in every case, but its button is tapped only when `combo` is set.
    prepareRecord({hintShown(), records::owned(MAGIC_ZORVANT, 1)});
    if (c.item != MAGIC_CHICK) prepareRecord({records::owned(c.item, 1)});
    boot();
    ASSERT_TRUE(startAt("game2"));
    GameView2* view = game();
    ASSERT_NE(view, nullptr);
    const bool strong = c.kind == GameView2::THROW_STRONG;
    // The doors have just opened: 2.5 s until they are shut again (level 1).
    ASSERT_TRUE(runUntil([&] { return view->isDoorsOpen(); }, 4));
    if (c.combo) {
        tapNode(buttonIn(view, "gameui/zorvant_01.png"));
        ASSERT_TRUE(view->isDouble());
    }
    // The finger goes down as many frames before the release as the power needs, the hand then as
    // far from where it should be at the release (5.55 points a frame).
    const float lead = (strong ? 25 : 14) * 5.55f;
    // Offsets are absolute values, so -1 can't be a real one and marks that there is no earlier
    // frame to compare with.
    float lastOffset = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            const float offset = handOffset(*view);
            const bool seen = lastOffset >= 0, nearing = offset < lastOffset;
            lastOffset = offset;
            if (!seen) return false;
            // A central throw starts while the hand comes in: 25 x 5.55 is about 139 points out
            // for a strong throw, 14 x 5.55 about 78 for a middle one. The window of 3 either way
            // is 6 points wide, more than one frame's step, so the hand can't jump over it. An
            // off-centre throw starts while the hand moves outwards.
            return c.offCentre ? !nearing && offset > 110 && offset < 125
                               : nearing && std::fabs(offset - lead) < 3;
        },
        2));
    down(1, FINGER_X, FINGER_Y);
    runFrames(1);
    ASSERT_TRUE(runUntil(
        [&] {
            const int power = view->getPower()->getProgress();
            // The limits keep clear of the borders at 10 and 20. A strong charge begun 139 points
            // out reaches 22 with the hand about 17 points from the middle, inside the 25 allowed.
            const bool powerRight = strong ? power >= 22 : power >= 12 && power <= 17;
            return powerRight && (c.offCentre ? handOffset(*view) > 100 : handOffset(*view) < 25);
        },
        1));
    up(1, FINGER_X, FINGER_Y);
    runFrames(1);
    ASSERT_EQ(view->getFlightKind(), c.kind);
    ASSERT_EQ(view->getThrowsLeft(), 7);
    const int clockAtRelease = view->getCountDown()->getTimeLeft();
    ASSERT_TRUE(runUntil([&] { return view->getItems()->count() == 0; }, 1));
    EXPECT_EQ(view->getHits(), c.hits);
    EXPECT_EQ(view->getHitsLabel()->getString(), c.hitsLabel);
    // Reaching the pass count ends the round at once: the bottle's 3 hits do so, the 2 hits of a
    // chick in the combo window don't.
    EXPECT_EQ(view->isOver(), c.hits == view->getPassCount());
    // The penalty runs off the clock in half a second; the clock's own ticks go on beside it.
    runSeconds(0.8f);
    const int lost = clockAtRelease - view->getCountDown()->getTimeLeft();
    EXPECT_GE(lost, c.secondsLost);
    // Flight and waiting together take less than 2 s, so the clock's own ticks add at most 2 to
    // the penalty.
    EXPECT_LE(lost, c.secondsLost + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, Game2HitTest,
    ::testing::Values(HitCase{"StrongFromTheMiddleHitsTheFrog", GameView2::THROW_STRONG, false, false,
                              MAGIC_CHICK, 1, 0, "1/3"},
                      HitCase{"InTheComboWindowAFrogHitCountsTwice", GameView2::THROW_STRONG, false, true,
                              MAGIC_CHICK, 2, 0, "2/3"},
                      HitCase{"MiddleFromTheMiddleHitsZib", GameView2::THROW_MIDDLE, false, false,
                              MAGIC_CHICK, 0, 30, "0/3"},
                      HitCase{"InTheComboWindowZibCostsNothing", GameView2::THROW_MIDDLE, false, true,
                              MAGIC_CHICK, 0, 0, "0/3"},
                      HitCase{"FarOffTheMiddleTheStrongThrowPassesBehind", GameView2::THROW_STRONG, true,
                              false, MAGIC_CHICK, 0, 0, "0/3"},
                      HitCase{"FarOffTheMiddleTheMiddleThrowPassesBehind", GameView2::THROW_MIDDLE, true,
                              false, MAGIC_CHICK, 0, 0, "0/3"},
                      HitCase{"ABottleWinsAtOnceAndTheLabelStopsAtThePassCount", GameView2::THROW_STRONG,
                              false, false, MAGIC_BOTTLE, 3, 0, "3/3"}),
    CaseName());

TEST_F(Game2Test, AWeakThrowOnTheCoinPicksItUp) {
    GameView2* view = startGame2({hintShown()});
    ASSERT_TRUE(runUntil([&] { return view->getCoin()->isVisible(); }, 10));
    const float coinX = view->getCoin()->getPositionX();
    // The bar keeps cycling while the finger is held, so weak power comes round again and again
    // within the 4 s. The release waits for a frame where that coincides with a landing point
    // within 8 points of the coin.
    const bool released = releaseWhen(
        [&](GameView2& v) {
            const float landing = v.computePoint(v.getHand()->getPosition()).x;
            return v.getPower()->getProgress() < 9 && std::fabs(landing - coinX) < 8;
        },
        4);
    ASSERT_TRUE(released);
    // The coin may have gone during the wait; the throw would then prove nothing, so the test
    // stops here.
    ASSERT_TRUE(view->getCoin()->isVisible());
    ASSERT_EQ(view->getFlightKind(), GameView2::THROW_WEAK);
    ASSERT_TRUE(runUntil([&] { return view->getItems()->count() == 0; }, 1));
    EXPECT_EQ(view->getCoinCount(), 1);
    runSeconds(0.3f);
    EXPECT_FALSE(view->getCoin()->isVisible());
}

// Level 1: 8 throws, 3 hits to pass, the chick's attack 1. Weak throws hit nothing.
struct LossCase {
    const char* name;
    int item;
    // How many of `item` the record owns; 0 adds none and leaves the chick in hand.
    int uses;
    bool combo;
    int throws;
    bool lost;
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

class LossTest : public Game2Test, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossTest, TheRoundIsLostOnTheLandingThatMakesThePassCountUnreachable) {
    const LossCase& c = GetParam();
    prepareRecord({hintShown(), records::owned(MAGIC_ZORVANT, 1)});
    if (c.uses > 0) prepareRecord({records::owned(c.item, c.uses)});
    boot();
    ASSERT_TRUE(startAt("game2"));
    GameView2* view = game();
    ASSERT_NE(view, nullptr);
    if (c.combo) tapNode(buttonIn(view, "gameui/zorvant_01.png"));
    for (int i = 0; i < c.throws; ++i) {
        // Checked before each throw, so a round lost too early fails here and the loss is pinned
        // to the last landing.
        ASSERT_FALSE(view->isOver()) << "throw " << i;
        throwWeak();
    }
    EXPECT_EQ(view->getThrowsLeft(), 8 - c.throws);
    EXPECT_EQ(view->getHits(), 0);
    EXPECT_EQ(view->isOver(), c.lost);
    // The fail dialog comes after a delay. The wait also gives a dialog that should not appear the
    // time to show itself in the cases that go on.
    runSeconds(0.6f);
    EXPECT_EQ(view->getFailDiag()->isVisible(), c.lost);
}

// The round goes on while the throws left can still bring 3 hits. After 5 chicks, 3 throws are
// left for 3 hits; after 6, only 2. With a seventh brick still in hand, the last two throws reach
// 3 again.
INSTANTIATE_TEST_SUITE_P(
    Losses, LossTest,
    ::testing::Values(LossCase{"ThreeThrowsLeftGoOn", MAGIC_CHICK, 0, false, 5, false},
                      LossCase{"TwoThrowsLeftLose", MAGIC_CHICK, 0, false, 6, true},
                      // Two throws in the open combo window can still bring 4 hits.
                      LossCase{"TheComboWindowKeepsTwoThrowsAlive", MAGIC_CHICK, 0, true, 6, false},
                      // The last brick lands: the two throws left are chicks.
                      LossCase{"TheLastBrickBringsBackTheChick", MAGIC_BRICK, 6, false, 6, true},
                      LossCase{"OneBrickLeftStillReaches", MAGIC_BRICK, 7, false, 6, false}),
    CaseName());

// Twelve frames would make a middle throw if the finger were lifted normally. Half a second is
// ample for the bar to drain, as 12 steps at three a frame take 4 frames.
TEST_F(Game2Test, ACancelledTouchStopsTheChargeAndThrowsNothing) {
    GameView2* view = startGame2({hintShown()});
    down(1, FINGER_X, FINGER_Y);
    runFrames(12);
    cancel(1, FINGER_X, FINGER_Y);
    runFrames(1);
    EXPECT_FALSE(view->isCharging());
    runSeconds(0.5f);
    EXPECT_EQ(view->getPower()->getProgress(), 0);
    // The finger's lift after the cancel throws nothing.
    up(1, FINGER_X, FINGER_Y);
    runFrames(2);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_EQ(view->getThrowsLeft(), 8);
}

// The finger is never lifted here, so the charge has to end through the interruption itself.
// Returning to the foreground leaves the round paused until the continue button is tapped.
TEST_F(Game2Test, GoingToTheBackgroundWhileChargingStopsTheCharge) {
    GameView2* view = startGame2({hintShown()});
    down(1, FINGER_X, FINGER_Y);
    runFrames(12);
    background();
    foreground();
    runFrames(1);
    ASSERT_TRUE(view->isPaused());
    runSeconds(0.3f);
    tapNode(buttonIn(view->getPauseDiag(), "gameui/continue_01.png"));
    runSeconds(1);
    EXPECT_FALSE(view->isPaused());
    EXPECT_FALSE(view->isCharging());
    EXPECT_EQ(view->getPower()->getProgress(), 0);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_EQ(view->getThrowsLeft(), 8);
}

// The checks lie 0.1 s either side of both edges: closed at the moment less 0.1 s, open at plus
// 0.1 s and plus 6.9 s, closed again at plus 7.1 s.
TEST_F(Game2Test, TheComboWindowOpensAtItsSongMomentForSevenSeconds) {
    GameView2* view = startGame2({hintShown()});
    runSeconds(GameView2::DOUBLE_MOMENT - 0.1f);
    EXPECT_FALSE(view->isDouble());
    runSeconds(0.2f);
    EXPECT_TRUE(view->isDouble());
    runSeconds(6.8f);
    EXPECT_TRUE(view->isDouble());
    runSeconds(0.2f);
    EXPECT_FALSE(view->isDouble());
}

TEST_F(Game2Test, TheHintIsShownOnceAndHoldsTheBar) {
    GameView2* view = startGame2({});
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    // The flag is saved as soon as the hint is up, before anyone dismisses it.
    EXPECT_FALSE(savedCheckPoint(1, 2)["isShouldHint"].asBool());
    runSeconds(1);
    // A full second passes under the hint and the clock still reads its total, so play has not
    // begun.
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), 150);
    tap(240, 160);
    ASSERT_TRUE(runUntil([] { return !hintShowing(); }, 1));
    runFrames(2);
    // The dismissing tap threw nothing.
    EXPECT_EQ(view->getThrowsLeft(), 8);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin24.mp3");
}

TEST_F(Game2Test, UsingUpTheLastSlipperBringsBackTheChickInHand) {
    GameView2* view = startGame2({hintShown(), records::owned(MAGIC_SLIPPER, 1)});
    EXPECT_EQ(view->getItemInHand()->getFrameName(), "slipper.png");
    EXPECT_EQ(view->getItemIcon()->getFrameName(), "gameui/icon_slipper.png");
    throwWeak();
    runSeconds(0.2f);
    // rfind with position 0 is a prefix test: any frame whose name begins with "chick" will do,
    // not just chick.png.
    EXPECT_EQ(view->getItemInHand()->getFrameName().rfind("chick", 0), 0u)
        << view->getItemInHand()->getFrameName();
    EXPECT_EQ(view->getItemIcon()->getFrameName(), "gameui/icon_chick.png");
    // An item with no uses left is dropped from the store altogether, not kept with a count of 0.
    EXPECT_EQ(store().getMagicInfo(MAGIC_SLIPPER), nullptr);
    EXPECT_EQ(savedItemCount(MAGIC_SLIPPER), 0);
}

}  // namespace
