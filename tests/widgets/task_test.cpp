// Task: one-shot delayed calls on the global scheduler, paused and resumed, handed to their node.
#include "common/Task.h"

#include <gtest/gtest.h>

#include "engine/actions_instant.h"
#include "widgets/widget_fixture.h"

namespace {

class TaskTest : public WidgetTest {
  protected:
    Task* startTask(float delay) {
        zen::Node* node = zen::Node::create();
        layer->addChild(node);
        Task* task = Task::create(node, delay, zen::Call::create(&receiver, ZEN_CALL(Receiver::onCall)));
        task->start();
        return task;
    }
};

struct TimingCase {
    const char* name;
    float delay;
    int pauseAfterFrames;  // -1: never paused
    int pausedFrames;
    int framesToFire;  // frames (after start, paused ones not counted) until the task fires
};

TEST_F(TaskTest, FiresOnceAfterItsDelayWithPausedTimeNotCounted) {
    const std::vector<TimingCase> cases = {
        {"0.15 s left alone", 0.15f, -1, 0, 8},
        {"0.14 s, paused at 0.04 s for 10 s", 0.14f, 2, 500, 7},
        {"0.15 s, paused at 0.06 s for 10 s", 0.15f, 3, 500, 8},
        {"no delay", 0.0f, -1, 0, 1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.calls = 0;
        Task* task = startTask(c.delay);
        task->retain();
        int running = 0;
        if (c.pauseAfterFrames >= 0) {
            runFrames(c.pauseAfterFrames);
            running += c.pauseAfterFrames;
            task->pause();
            runFrames(c.pausedFrames);
            EXPECT_FALSE(task->isFinished());
            task->resume();
        }
        runFrames(c.framesToFire - running - 1);
        EXPECT_FALSE(task->isFinished());
        runFrames(1);
        EXPECT_TRUE(task->isFinished());
        // Handed over in the timers' turn of that frame, the call runs in the next frame's actions.
        EXPECT_EQ(receiver.calls, 0);
        runFrames(1);
        EXPECT_EQ(receiver.calls, 1);
        runFrames(100);
        EXPECT_EQ(receiver.calls, 1);
        task->release();
    }
}

TEST_F(TaskTest, PauseAfterFiringDoesNotStopTheHandedOverAction) {
    Task* task = startTask(0.02f);
    task->retain();
    runFrames(1);
    ASSERT_TRUE(task->isFinished());
    task->pause();
    runFrames(1);
    EXPECT_EQ(receiver.calls, 1);
    task->release();
}

TEST_F(TaskTest, TheActionPausesWithItsNode) {
    zen::Node* node = zen::Node::create();
    layer->addChild(node);
    Task* task = Task::create(node, 0.02f, zen::Call::create(&receiver, ZEN_CALL(Receiver::onCall)));
    task->start();
    runFrames(1);  // fired: the call now waits among the node's actions
    node->pauseSchedulerAndActions();
    runFrames(10);
    EXPECT_EQ(receiver.calls, 0);
    node->resumeSchedulerAndActions();
    runFrames(1);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(TaskTest, TheSchedulerKeepsAStartedTaskAlive) {
    startTask(0.1f);
    runFrames(3);  // the autorelease pool has run; only the scheduler holds the task
    runFrames(10);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(TaskTest, NeedsANodeAndAnAction) {
    EXPECT_EQ(Task::create(nullptr, 1, zen::Call::create([] {})), nullptr);
    EXPECT_EQ(Task::create(layer, 1, nullptr), nullptr);
}

}  // namespace
