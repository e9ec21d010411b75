// The teaching hint shows the gesture its game asks for: a drawn finger beside the text, animated,
// chosen by the game being played unless the caller names one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/actions_instant.h"
#include "engine/sprite.h"
#include "scenes/scene_test.h"
#include "view/HintDiag.h"
#include "view/data/GameInfo.h"

namespace {

// `checkPoint` goes into the store before the hint is shown; `gesture` is what the hint must
// choose for it, and `dumped` is the word describe() must write for that gesture.
struct GestureCase {
    const char* name;
    int checkPoint;
    HINT_GESTURE gesture;
    const char* dumped;
};

void PrintTo(const GestureCase& c, std::ostream* out) {
    *out << c.name;
}

// Shared by all the hint tests: enter() brings up a scene on a record without edits, track()
// measures the finger, and plateShown() tells whether it can be seen.
class HintGestureTest : public SceneTest {
  protected:
    /// The scene the hint is shown over.
    void enter(const char* scene) {
        prepareRecord({});
        boot();
        ASSERT_TRUE(startAt(scene));
        settle();
    }
    // The hint is shared by the whole process, so it is hidden and given half a second of frames
    // before the base tears the scene down.
    void TearDown() override {
        HintDiag::sharedDiag()->hide();
        runSeconds(0.5f);
        SceneTest::TearDown();
    }
    static HintDiag* hint() { return HintDiag::sharedDiag(); }
    /// The finger's touch point in design points over `seconds`: the smallest and largest x and y,
    /// and the smallest and largest scale.
    struct Track {
        // The extremes start the wrong way round, so the first sample replaces both ends of each
        // pair.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minScale = 1e9f, maxScale = -1e9f;
    };
    // Runs one frame at a time and samples after each, so short movements are not skipped: 1.6 s
    // gives about 80 samples. The hint must have been shown before, because the finger is used
    // without a null check.
    Track track(float seconds) {
        Track t;
        for (int frame = 0; frame < seconds / 0.02f; ++frame) {
            runFrames(1);
            zen::Sprite* finger = hint()->getFinger();
            // The finger's position is relative to its plate, so it is converted through the
            // parent. A movement of the plate itself would count in the spread as well.
            const zen::Vec2 at = finger->getParent()->convertToWorldSpace(finger->getPosition());
            t.minX = std::min(t.minX, at.x), t.maxX = std::max(t.maxX, at.x);
            t.minY = std::min(t.minY, at.y), t.maxY = std::max(t.maxY, at.y);
            t.minScale = std::min(t.minScale, finger->getScale());
            t.maxScale = std::max(t.maxScale, finger->getScale());
        }
        return t;
    }
    /// The plate the finger is drawn on is visible on screen.
    bool plateShown() const {
        // The plate is reached as the finger's parent. Its own flag and the hint's must both be
        // set, as a visible plate in a hidden hint shows nothing.
        const zen::Node* plate = hint()->getFinger()->getParent();
        return plate->isVisible() && hint()->isVisible();
    }
};

class HintGestureOfGameTest : public HintGestureTest, public ::testing::WithParamInterface<GestureCase> {};

// No game scene is started: the check point in the store alone says which game is being played,
// and show() is called without a gesture so that the hint has to look it up.
TEST_P(HintGestureOfGameTest, TheUsualCallShowsTheGestureOfTheGameBeingPlayed) {
    const GestureCase c = GetParam();
    enter("menu");
    store().setCheckPoint(c.checkPoint);
    hint()->show("Touch to continue", nullptr, nullptr);
    runSeconds(0.4f);
    // Fatal, because plateShown() below goes through the finger.
    ASSERT_NE(hint()->getFinger(), nullptr);
    EXPECT_EQ(hint()->getGesture(), c.gesture);
    Json::Value dumped;
    hint()->describe(dumped);
    EXPECT_EQ(dumped["gesture"].asString(), c.dumped);
    EXPECT_TRUE(plateShown());
    EXPECT_TRUE(missingAssets().empty());
}

INSTANTIATE_TEST_SUITE_P(Games, HintGestureOfGameTest,
                         ::testing::Values(GestureCase{"Game1Swipes", 1, GESTURE_SWIPE, "swipe"},
                                           GestureCase{"Game2Holds", 2, GESTURE_HOLD, "hold"},
                                           GestureCase{"Game3Swipes", 3, GESTURE_SWIPE, "swipe"},
                                           GestureCase{"Game4Taps", 4, GESTURE_TAP, "tap"},
                                           GestureCase{"Game5Holds", 5, GESTURE_HOLD, "hold"},
                                           GestureCase{"Game6Drags", 6, GESTURE_DRAG, "drag"},
                                           GestureCase{"Game7Taps", 7, GESTURE_TAP, "tap"}),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                             return std::string(info.param.name);
                         });

// Check point 1 would give a swipe, as the Game1Swipes case shows, so a tap can only come from the
// argument.
TEST_F(HintGestureTest, AGestureNamedByTheCallerWinsOverTheGames) {
    enter("menu");
    store().setCheckPoint(1);
    hint()->show("Touch to continue", nullptr, nullptr, GESTURE_TAP);
    runSeconds(0.4f);
    EXPECT_EQ(hint()->getGesture(), GESTURE_TAP);
}

TEST_F(HintGestureTest, WithoutAGestureNoFingerShows) {
    enter("menu");
    hint()->show("Touch to continue", nullptr, nullptr, GESTURE_NONE);
    runSeconds(0.4f);
    EXPECT_EQ(hint()->getGesture(), GESTURE_NONE);
    // plateShown() asks the finger for its parent, so a finger must exist even when no gesture is
    // shown.
    EXPECT_FALSE(plateShown());
}

// How the finger moves in one loop of its gesture: the spread of its touch point (design points) and
// whether it presses (shrinks) on the way.
struct MotionCase {
    const char* name;
    HINT_GESTURE gesture;
    float seconds;
    // Limits for the largest minus the smallest coordinate. They say how far the finger travels,
    // not which way: a swipe from 400 to 430 and one from 430 to 400 both give 30.
    float minDx, maxDx, minDy, maxDy;
    bool presses;
};

void PrintTo(const MotionCase& c, std::ostream* out) {
    *out << c.name;
}

class HintMotionTest : public HintGestureTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(HintMotionTest, TheFingerActsOutItsGestureBesideTheText) {
    const MotionCase c = GetParam();
    enter("menu");
    hint()->show("Touch to continue", nullptr, nullptr, c.gesture);
    runSeconds(0.4f);
    // Sampling starts 0.4 s after show(), so it may begin in the middle of a loop. `seconds` has
    // to be long enough to catch both ends of the movement from any starting point.
    const Track t = track(c.seconds);
    EXPECT_GE(t.maxX - t.minX, c.minDx);
    EXPECT_LE(t.maxX - t.minX, c.maxDx);
    EXPECT_GE(t.maxY - t.minY, c.minDy);
    EXPECT_LE(t.maxY - t.minY, c.maxDy);
    // Compared for equality, so it works both ways: a pressing gesture must shrink below 0.95 at
    // some point, and the others must not.
    EXPECT_EQ(t.minScale < 0.95f, c.presses);
    // The finger must also be seen at its full size, so a press has to be released within the
    // sampled time, and it may not grow beyond that.
    EXPECT_FLOAT_EQ(t.maxScale, 1);
    // Beside the text's box (3/4 of the 340-point panel, centred), within the window.
    EXPECT_GT(t.minX, 240 + 340 * 0.75f / 2 - 20);
    // With the bound before it, 240 + 127.5 - 20 = 347.5, this keeps the touch point between x =
    // 347.5 and the window's right edge.
    EXPECT_LT(t.maxX, 480);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, HintMotionTest,
    ::testing::Values(MotionCase{"SwipeGoesLeftAndRight", GESTURE_SWIPE, 1.6f, 20, 40, 0, 1, false},
                      MotionCase{"HoldPressesInPlace", GESTURE_HOLD, 1.8f, 0, 1, 0, 1, true},
                      MotionCase{"TapGoesDownAndUp", GESTURE_TAP, 1.0f, 0, 1, 4, 10, false},
                      MotionCase{"DragCarriesAcrossPressed", GESTURE_DRAG, 1.6f, 20, 40, 10, 20, true}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// Nothing here calls show() or sets the check point: the hint has to come up by itself when game 1
// is entered on a record without edits.
TEST_F(HintGestureTest, GameOnesOwnHintShowsTheSwipe) {
    enter("game1");
    runSeconds(0.5f);
    ASSERT_TRUE(hint()->isShow());
    EXPECT_EQ(hint()->getGesture(), GESTURE_SWIPE);
    const Track t = track(1.6f);
    EXPECT_GE(t.maxX - t.minX, 20);
}

}  // namespace
