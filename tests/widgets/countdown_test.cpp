// CountDown: the one-second tick, the blink, quick runs up and down, stop, and the assertion box.
#include "common/CountDown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/label.h"
#include "widgets/widget_fixture.h"

namespace {

const zen::Color3 kRed(255, 0, 0);
const zen::Color3 kBlack(0, 0, 0);

class CountDownTest : public WidgetTest {
  protected:
    CountDown* addClock(int seconds) {
        CountDown* clock = CountDown::create("gameui/watch.png", seconds);
        clock->setPosition(240, 160);
        clock->setCallBack(&receiver, ZEN_CALL(Receiver::onCall));
        layer->addChild(clock);
        return clock;
    }
    static std::string shown(CountDown* clock) { return clock->getLabel()->getString(); }
    static bool isQuickStyle(CountDown* clock) {
        zen::Label* label = clock->getLabel();
        return label->getColor() == kRed && label->getFontSize() == 25 && label->getOpacity() == 255;
    }
    static bool isPlainStyle(CountDown* clock) {
        return clock->getLabel()->getColor() == kBlack && clock->getLabel()->getFontSize() == 22;
    }
};

TEST_F(CountDownTest, StartsBlackAtSize22CentredOnThePicture) {
    CountDown* clock = addClock(120);
    EXPECT_EQ(shown(clock), "120");
    EXPECT_TRUE(isPlainStyle(clock));
    EXPECT_EQ(clock->getLabel()->getPosition(), zen::Vec2(28, 28));
    EXPECT_EQ(clock->getTimeTotal(), 120);
    EXPECT_EQ(clock->getTimeUsed(), 0);
}

TEST_F(CountDownTest, LeftAloneItCountsBlinksAndCallsBackOnceAtZero) {
    CountDown* clock = addClock(120);
    clock->start();
    runFrames(49);
    EXPECT_EQ(shown(clock), "120");
    runFrames(1);
    EXPECT_EQ(shown(clock), "119");
    EXPECT_EQ(clock->getTimeUsed(), 1);

    // Down to 10: still black, nothing blinking.
    runFrames(109 * 50);
    EXPECT_EQ(shown(clock), "10");
    EXPECT_TRUE(isPlainStyle(clock));
    EXPECT_EQ(clock->getLabel()->getNumberOfRunningActions(), 0u);

    // 9: the blink starts red at size 35 from 0.7 and transparent.
    runFrames(50);
    EXPECT_EQ(shown(clock), "9");
    zen::Label* label = clock->getLabel();
    EXPECT_EQ(label->getColor(), kRed);
    EXPECT_EQ(label->getFontSize(), 35);
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    runFrames(15);  // 0.3 s: grown to full size and opaque
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getOpacity(), 255);
    runFrames(35);  // one second later the next blink has just started again
    EXPECT_EQ(shown(clock), "8");
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);

    runFrames(8 * 50 - 1);
    EXPECT_EQ(shown(clock), "1");
    EXPECT_EQ(receiver.calls, 0);
    runFrames(1);
    EXPECT_EQ(shown(clock), "0");
    EXPECT_EQ(receiver.calls, 1);
    // The last blink only grows in and stays: red, full size, visible.
    runFrames(100);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(shown(clock), "0");
    EXPECT_EQ(label->getColor(), kRed);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FALSE(dump()["scene"]["children"][0]["children"][0]["counting"].asBool());
    EXPECT_EQ(clock->getTimeUsed(), 120);
}

// A quick run moves the number one second per frame.
struct QuickCase {
    const char* name;
    int total;
    int ticksBefore;            // seconds the clock ran before the run
    int framesBefore;           // extra frames of the clock running before the run
    int amount;                 // passed to reduceTime
    std::vector<int> perFrame;  // the number after each frame of the run
    int calls;
};

TEST_F(CountDownTest, QuickRunsFrameByFrame) {
    const std::vector<QuickCase> cases = {
        {"take 10 of 30", 30, 0, 0, 10, {29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 20, 20}, 0},
        // The one-second tick falls in the run (at the 50th frame) and takes one more.
        {"take 10 of 30 across a tick", 30, 0, 45, 10, {29, 28, 27, 26, 24, 23, 22, 21, 20, 19, 19}, 0},
        {"take 10 of 5", 5, 0, 0, 10, {4, 3, 2, 1, 0, 0, 0}, 1},
        // The total caps the climb; the rest of the amount is dropped.
        {"add 20 at 110 of 120",
         120,
         10,
         0,
         -20,
         {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 120, 120},
         0},
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.calls = 0;
        CountDown* clock = addClock(c.total);
        clock->start();
        runFrames(c.ticksBefore * 50 + c.framesBefore);
        clock->reduceTime(c.amount);
        EXPECT_TRUE(isQuickStyle(clock));
        std::vector<int> seen;
        for (size_t i = 0; i < c.perFrame.size(); ++i) {
            runFrames(1);
            seen.push_back(clock->getTimeLeft());
            EXPECT_EQ(shown(clock), std::to_string(clock->getTimeLeft()));
        }
        EXPECT_EQ(seen, c.perFrame);
        EXPECT_EQ(receiver.calls, c.calls);
        if (c.calls == 0) {
            // The run is over: black at 22 again, the tick still going.
            EXPECT_TRUE(isPlainStyle(clock));
        }
        Json::Value state;
        clock->describe(state);
        EXPECT_FALSE(state["quickRun"].asBool());
        EXPECT_EQ(state["quickPending"].asInt(), 0);
        EXPECT_EQ(state["counting"].asBool(), c.calls == 0);
        clock->removeFromParent();
    }
}

TEST_F(CountDownTest, SecondReductionAppliesTheRestOfTheFirstAtOnce) {
    CountDown* clock = addClock(30);
    clock->reduceTime(10);
    runFrames(3);
    EXPECT_EQ(clock->getTimeLeft(), 27);
    clock->reduceTime(10);
    EXPECT_EQ(clock->getTimeLeft(), 20);
    runFrames(10);
    EXPECT_EQ(clock->getTimeLeft(), 10);
    runFrames(5);
    EXPECT_EQ(clock->getTimeLeft(), 10);
    EXPECT_TRUE(isPlainStyle(clock));
}

TEST_F(CountDownTest, RestOfARunReachingZeroEndsTheRound) {
    // 5 left, a run of 5 two frames in (3 left, 3 pending), then another: the jump lands on 0.
    CountDown* clock = addClock(5);
    clock->start();
    clock->reduceTime(5);
    runFrames(2);
    clock->reduceTime(4);
    EXPECT_EQ(clock->getTimeLeft(), 0);
    EXPECT_EQ(receiver.calls, 1);
    runFrames(100);
    EXPECT_EQ(clock->getTimeLeft(), 0);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(CountDownTest, APenaltyAfterTimeUpDoesNotCallTheOwnerAgain) {
    CountDown* clock = addClock(2);
    clock->start();
    runFrames(110);
    ASSERT_EQ(receiver.calls, 1);
    clock->reduceTime(3);
    runFrames(10);
    clock->reduceTime(-2);
    runFrames(10);
    clock->reduceTime(5);
    runFrames(10);
    EXPECT_EQ(clock->getTimeLeft(), 0);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(CountDownTest, JumpBelowZeroShowsZeroAndCallsBack) {
    CountDown* clock = addClock(30);
    clock->start();
    clock->reduceTime(20);
    runFrames(2);
    clock->setTime(5);  // 5 left while 18 are still pending
    clock->reduceTime(1);
    EXPECT_EQ(shown(clock), "0");
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(isQuickStyle(clock));
    runFrames(60);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(CountDownTest, AddingTimeInTheLastSecondsDoesNotBlink) {
    CountDown* clock = addClock(30);
    clock->start();
    runFrames(25 * 50);
    EXPECT_EQ(shown(clock), "5");
    runFrames(48);
    clock->reduceTime(-3);
    runFrames(2);  // the tick falls in this run's second frame: 6 -> 5, then the run: 6
    EXPECT_EQ(clock->getTimeLeft(), 6);
    zen::Label* label = clock->getLabel();
    EXPECT_EQ(label->getFontSize(), 25);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    runFrames(2);
    EXPECT_EQ(clock->getTimeLeft(), 7);
    EXPECT_TRUE(isPlainStyle(clock));
}

TEST_F(CountDownTest, StopFreezesTheNumberAndLetsTheBlinkFinish) {
    CountDown* clock = addClock(12);
    clock->start();
    runFrames(3 * 50);
    EXPECT_EQ(shown(clock), "9");
    runFrames(10);
    clock->stop();
    EXPECT_EQ(clock->getLabel()->getNumberOfRunningActions(), 1u);
    runFrames(200);
    EXPECT_EQ(shown(clock), "9");
    EXPECT_EQ(clock->getLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(clock->getLabel()->getColor(), kRed);
    EXPECT_EQ(receiver.calls, 0);
    // Started again it goes on from there.
    clock->start();
    runFrames(50);
    EXPECT_EQ(shown(clock), "8");
}

TEST_F(CountDownTest, StopEndsAQuickRunToo) {
    CountDown* clock = addClock(30);
    clock->reduceTime(10);
    runFrames(4);
    clock->stop();
    runFrames(20);
    EXPECT_EQ(clock->getTimeLeft(), 26);
}

TEST_F(CountDownTest, SetTimeZeroShowsTheAssertionAndStoresIt) {
    CountDown* clock = addClock(30);
    clock->setTime(0);
    ASSERT_EQ(platform().getMessages().size(), 1u);
    EXPECT_THAT(
        platform().getMessages()[0],
        ::testing::MatchesRegex("Assert error: Classes/common/CountDown function:setTime line:[1-9][0-9]*"));
    EXPECT_EQ(clock->getTimeLeft(), 0);
    EXPECT_EQ(clock->getTimeTotal(), 0);
    EXPECT_EQ(shown(clock), "0");
    clock->setTime(45);
    EXPECT_EQ(platform().getMessages().size(), 1u);
    EXPECT_EQ(shown(clock), "45");
    EXPECT_EQ(clock->getTimeTotal(), 45);
}

TEST_F(CountDownTest, WithoutACallbackReachingZeroCallsNothing) {
    CountDown* clock = CountDown::create("gameui/watch.png", 1);
    layer->addChild(clock);
    clock->start();
    runFrames(100);
    EXPECT_EQ(clock->getTimeLeft(), 0);
}

TEST_F(CountDownTest, MissingFrameGivesNoClock) {
    EXPECT_EQ(CountDown::create("gameui/nothing.png", 30), nullptr);
}

TEST_F(CountDownTest, RemovedWithCleanupItsTimersStop) {
    CountDown* clock = addClock(3);
    clock->start();
    clock->removeFromParent();
    runFrames(400);
    EXPECT_EQ(receiver.calls, 0);
}

}  // namespace
