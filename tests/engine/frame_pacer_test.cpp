// The game's 50 steps a second on displays of other rates: the steps run at the game's pace and every
// picture shows the game one step behind the display's time, so motion is even.
#include "engine/host/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kStepMs = 20;

struct Display {
    const char* name;
    double hertz;
};

class FramePacerTest : public ::testing::TestWithParam<Display> {};

TEST_P(FramePacerTest, StepsAtTheGamesPaceAndShowsEachPictureOneStepBehind) {
    const double frameMs = 1000 / GetParam().hertz;
    zen::FramePacer pacer(kStepMs, 3);
    int steps = 0;
    for (int i = 0; i < 10 * GetParam().hertz; ++i) {
        const double now = 5000 + i * frameMs;
        const zen::FramePacer::Frame frame = pacer.frameAt(now);
        steps += frame.steps;
        ASSERT_GE(frame.between, 0);
        ASSERT_LT(frame.between, 1);
        // The picture's game time: the step before the last, and part of one step on. The first frame
        // runs the first step and shows the game's start, so the game time shown is the display's.
        const double shownMs = (steps - 1 + frame.between) * kStepMs;
        ASSERT_NEAR(shownMs, now - 5000, 1e-3) << "display frame " << i;
    }
    // Every step due by the last frame has run, at the game's pace: one at the start, then one each 20 ms.
    const double lastMs = (10 * GetParam().hertz - 1) * frameMs;
    EXPECT_EQ(steps, static_cast<int>(std::floor(lastMs / kStepMs + 1e-9)) + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerTest,
                         ::testing::Values(Display{"d50", 50}, Display{"d60", 60}, Display{"d90", 90},
                                           Display{"d120", 120}, Display{"d144", 144}, Display{"d30", 30}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::string(info.param.name);
                         });

TEST(FramePacer, AfterAStallStartsAfreshFromTheLastStepShownWhole) {
    zen::FramePacer pacer(kStepMs, 3);
    EXPECT_EQ(pacer.frameAt(0).steps, 1);
    EXPECT_EQ(pacer.frameAt(16.7).steps, 0);
    // a hidden tab for a second: three steps catch up, not fifty
    const zen::FramePacer::Frame late = pacer.frameAt(1000);
    EXPECT_EQ(late.steps, 3);
    EXPECT_EQ(late.between, 1);
    // then the pace goes on from there
    const zen::FramePacer::Frame next = pacer.frameAt(1016.7);
    EXPECT_EQ(next.steps, 1);
    EXPECT_NEAR(next.between, 1 - 3.3 / kStepMs, 1e-4);
    pacer.restart();
    EXPECT_EQ(pacer.frameAt(5000).steps, 1);
}

}  // namespace
