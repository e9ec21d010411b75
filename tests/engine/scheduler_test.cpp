// Timers: the frames they fire in, the time they pass, pausing, and changes made from callbacks.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "support/case_names.h"

using namespace zen;
using enginetest::Counter;
using enginetest::Probe;

namespace {

// Runs probes in the scene that EngineTest provides and reads the outcome from the frame numbers
// each Probe records. The expected numbers rest on a default frame of 0.02 s, so an interval of
// 0.1 s is five frames and 1 s is fifty.
class SchedulerTest : public enginetest::EngineTest {
  protected:
    // The scene holds the probe, so the returned pointer needs no retain while the probe stays a
    // child. A test that uses it after removing it must retain it first.
    Probe* addProbe(const std::string& name = "p", std::vector<std::string>* log = nullptr) {
        Probe* probe = Probe::create(name, log);
        scene->addChild(probe);
        return probe;
    }
    // This is the scheduler that node timers also end up in, which is why unscheduleAll() on it
    // stops the probes' timers too.
    Scheduler& scheduler() { return Director::shared().getScheduler(); }
};

struct FiringCase {
    const char* name;
    float interval;
    // Calls after the first one: 0 gives a single call, 2 gives three.
    unsigned repeat;
    // When not zero, it takes the place of the first interval; later calls are an interval apart.
    float delay;
    int framesRun;
    std::vector<unsigned long long> expected;
    // The time the first call is told has passed. It is the time really elapsed, so an interval of
    // 0.05 s reports 0.06 s, the end of the third frame.
    float firstPassed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FiringCase.
void PrintTo(const FiringCase& c, std::ostream* out) {
    *out << c.name;
}

class TimerFiringTest : public SchedulerTest, public ::testing::WithParamInterface<FiringCase> {};

}  // namespace

TEST_P(TimerFiringTest, FiresOnExactlyTheseFrames) {
    const FiringCase& c = GetParam();
    Probe* probe = addProbe();
    probe->schedule(ZEN_TIMER(Probe::tick), c.interval, c.repeat, c.delay);
    frames(c.framesRun);
    // Comparing the whole list also catches surplus calls, because the cases run on past their
    // last expected frame or end right on it.
    EXPECT_EQ(probe->frames, c.expected);
    // An assertion, since the next line would read from an empty vector if the timer had not
    // fired.
    ASSERT_FALSE(probe->passed.empty());
    EXPECT_NEAR(probe->passed[0], c.firstPassed, 1e-4);
}

// A delay of 0.1 s ends in frame 5 and two repeats of 0.5 s add 25 frames each, giving 5, 30 and
// 55; running 200 frames shows there is no fourth call at 80. An interval of 1/60 s is shorter
// than a frame and still gives one call per frame. Two minutes are exactly 6000 frames, so
// rounding errors that add up would move the call or lose it.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerFiringTest,
    ::testing::Values(FiringCase{"one_second", 1.0f, REPEAT_FOREVER, 0, 160, {50, 100, 150}, 1.0f},
                      FiringCase{
                          "sixtieth_fires_every_frame", 1.0f / 60, REPEAT_FOREVER, 0, 4, {1, 2, 3, 4}, 0.02f},
                      FiringCase{"zero_interval_every_frame", 0, REPEAT_FOREVER, 0, 3, {1, 2, 3}, 0.02f},
                      // Elapsed time restarts at each call: 0.05 s fires every third frame.
                      FiringCase{"interval_between_frames", 0.05f, REPEAT_FOREVER, 0, 9, {3, 6, 9}, 0.06f},
                      FiringCase{"delay_then_two_repeats", 0.5f, 2, 0.1f, 200, {5, 30, 55}, 0.1f},
                      FiringCase{"once_after_delay", 0, 0, 0.15f, 50, {8}, 0.16f},
                      FiringCase{"repeat_zero_is_one_call", 0.3f, 0, 0, 100, {15}, 0.3f},
                      FiringCase{"two_minutes", 120.0f, REPEAT_FOREVER, 0, 6000, {6000}, 120.0f}),
    CaseName());

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAndIsThenGone) {
    Probe* probe = addProbe();
    probe->scheduleOnce(ZEN_TIMER(Probe::tick), 0.1f);
    EXPECT_TRUE(probe->isScheduled(ZEN_TIMER(Probe::tick)));
    // Four times the delay, so a timer that wrongly repeated would show up in frames 10, 15 and
    // 20.
    frames(20);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{5}));
    EXPECT_FALSE(probe->isScheduled(ZEN_TIMER(Probe::tick)));
}

TEST_F(SchedulerTest, PauseKeepsTheRemainingTime) {
    Probe* probe = addProbe();
    probe->schedule(ZEN_TIMER(Probe::tick), 1.0f);
    frames(30);
    probe->pauseSchedulerAndActions();
    frames(100);
    EXPECT_TRUE(probe->frames.empty());
    probe->resumeSchedulerAndActions();
    // 30 frames ran before the pause and 100 during it, so the missing 20 end in frame 150. Had
    // the interval started afresh, the call would fall in frame 180, after the run ends.
    frames(30);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{150}));
}

TEST_F(SchedulerTest, TimersOfADetachedNodeWaitUntilItEnters) {
    Probe* probe = Probe::create("p");
    // Scheduling also keeps the parentless probe alive: the scheduler's reference remains when the
    // autorelease pool lets go of its own.
    probe->schedule(ZEN_TIMER(Probe::tick), 0.1f);
    frames(20);
    EXPECT_TRUE(probe->frames.empty());
    scene->addChild(probe);
    frames(5);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{25}));
}

TEST_F(SchedulerTest, APauseByTheUserSurvivesEnteringTheScene) {
    Probe* probe = Probe::create("p");
    // Paused while it has neither a timer nor a parent, so the pause has to be remembered for the
    // node and apply to the timer added next.
    probe->pauseSchedulerAndActions();
    probe->schedule(ZEN_TIMER(Probe::tick), 0);
    scene->addChild(probe);
    frames(3);
    EXPECT_TRUE(probe->frames.empty());
    probe->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{4}));
}

TEST_F(SchedulerTest, ExitPausesAndReenteringResumes) {
    Probe* probe = addProbe();
    // The last removal drops both the tree's and the scheduler's reference, and the probe is still
    // read after that.
    probe->retain();
    probe->schedule(ZEN_TIMER(Probe::tick), 0);
    frames(1);
    // Without clean-up the timer stays but rests: one frame before and five outside the scene make
    // the next call fall in frame 7.
    scene->removeChild(probe, false);
    frames(5);
    EXPECT_TRUE(probe->isScheduled(ZEN_TIMER(Probe::tick)));
    scene->addChild(probe);
    frames(1);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{1, 7}));
    scene->removeChild(probe, true);
    EXPECT_FALSE(probe->isScheduled(ZEN_TIMER(Probe::tick)));
    // Clean-up gave up the scheduler's reference.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
}

TEST_F(SchedulerTest, TimersScheduledFromACallbackStartInTheNextFrame) {
    Probe* probe = addProbe();
    // An interval of 0 would be due at once, so a timer joining the running pass would already
    // fire in frame 5.
    probe->onTick = [](Probe* self) { self->schedule(ZEN_TIMER(Probe::other), 0); };
    probe->scheduleOnce(ZEN_TIMER(Probe::tick), 0.1f);
    frames(7);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{5}));
    EXPECT_EQ(probe->otherFrames, (std::vector<unsigned long long>{6, 7}));
}

TEST_F(SchedulerTest, ATimerMayScheduleItselfAgainFromItsCallback) {
    Probe* probe = addProbe();
    probe->onTick = [](Probe* self) {
        // The probe records the frame before it calls onTick, so the size is 1, 2 and 3 in the
        // three calls and the third schedules nothing.
        if (self->frames.size() < 3) self->scheduleOnce(ZEN_TIMER(Probe::tick), 0.1f);
    };
    probe->scheduleOnce(ZEN_TIMER(Probe::tick), 0.1f);
    frames(30);
    EXPECT_EQ(probe->frames, (std::vector<unsigned long long>{5, 10, 15}));
}

TEST_F(SchedulerTest, UnschedulingALaterTimerFromACallbackStopsItInTheSameFrame) {
    Probe* first = addProbe("first");
    Probe* second = addProbe("second");
    first->schedule(ZEN_TIMER(Probe::tick), 0.1f);
    second->schedule(ZEN_TIMER(Probe::tick), 0.1f);
    // Both timers are due in frame 5 and the first was scheduled earlier, so this runs just before
    // the second one's turn.
    first->onTick = [second](Probe*) { second->unscheduleAllSelectors(); };
    frames(10);
    EXPECT_EQ(first->frames, (std::vector<unsigned long long>{5, 10}));
    EXPECT_TRUE(second->frames.empty());
}

TEST_F(SchedulerTest, RemovingAndFreeingANodeFromAnotherTimerIsSafe) {
    Probe* first = addProbe("first");
    Probe* victim = addProbe("victim");
    // Kept outside the victim, whose own list of frames is gone once it has been freed.
    std::vector<unsigned long long>* victimFrames = new std::vector<unsigned long long>();
    victim->onTick = [victimFrames](Probe*) { victimFrames->push_back(enginetest::currentFrame()); };
    first->onTick = [victim](Probe*) { victim->removeFromParent(true); };
    // Scheduled ahead of the victim's timer so that it comes first in frame 2, before the victim's
    // second call.
    first->scheduleOnce(ZEN_TIMER(Probe::tick), 0.04f);
    victim->schedule(ZEN_TIMER(Probe::tick), 0);
    // Nothing but the tree and the scheduler holds the victim: it is freed during frame 2.
    frames(5);
    EXPECT_EQ(*victimFrames, (std::vector<unsigned long long>{1}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    delete victimFrames;
}

TEST_F(SchedulerTest, TargetsFireInTheOrderTheyWereFirstScheduled) {
    std::vector<std::string> order;
    Probe* a = addProbe("a");
    Probe* b = addProbe("b");
    Probe* c = addProbe("c");
    for (Probe* p : {a, b, c}) p->onTick = [&order](Probe* self) { order.push_back(self->name); };
    // Scheduled in another order than the probes were added, to tell scheduling order from tree
    // order.
    c->schedule(ZEN_TIMER(Probe::tick), 0);
    a->schedule(ZEN_TIMER(Probe::tick), 0);
    b->schedule(ZEN_TIMER(Probe::tick), 0);
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
}

TEST_F(SchedulerTest, TimersOfOneTargetFireInSchedulingOrder) {
    std::vector<std::string> order;
    Probe* p = addProbe();
    p->onTick = [&order](Probe*) { order.push_back("tick"); };
    p->schedule(ZEN_TIMER(Probe::other), 0);
    p->schedule(ZEN_TIMER(Probe::tick), 0);
    frames(1);
    ASSERT_EQ(p->otherFrames.size(), 1u);
    ASSERT_EQ(p->frames.size(), 1u);
    // Re-timing keeps the timer's place.
    p->schedule(ZEN_TIMER(Probe::other), 0.04f);
    // Set to 0.04 s after frame 1, the timer is next due in frame 3. A second timer beside the old
    // one would also have fired in frame 2.
    frames(2);
    EXPECT_EQ(p->otherFrames, (std::vector<unsigned long long>{1, 3}));
}

TEST_F(SchedulerTest, GlobalTimersRetainTheirTargetWhileScheduled) {
    Counter* counter = Counter::create();
    counter->retain();
    // Takes away the pool's reference from create(), so the counts below consist of ours and the
    // scheduler's.
    AutoreleasePool::shared().drain();
    scheduler().schedule(counter, ZEN_TIMER(Counter::tick), 0.1f, 0, 0, false);
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    frames(10);
    EXPECT_EQ(counter->frames, (std::vector<unsigned long long>{5}));
    EXPECT_EQ(counter->getReferenceCount(), 1u);

    // Scheduled as paused after frame 10, it lets ten frames pass without counting them; resumed
    // after frame 20, it fires in frame 25.
    scheduler().schedule(counter, ZEN_TIMER(Counter::tick), 0.1f, REPEAT_FOREVER, 0, true);
    frames(10);
    EXPECT_TRUE(scheduler().isTargetPaused(counter));
    scheduler().resumeTarget(counter);
    frames(5);
    EXPECT_EQ(counter->frames, (std::vector<unsigned long long>{5, 25}));
    scheduler().unscheduleAllForTarget(counter);
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    counter->release();
}

TEST_F(SchedulerTest, UnscheduleAllFromACallbackIsSafe) {
    Probe* a = addProbe("a");
    Probe* b = addProbe("b");
    // Runs while the scheduler is in the middle of its pass: b is due in the same frame and must
    // no longer be called.
    a->onTick = [this](Probe*) { scheduler().unscheduleAll(); };
    a->schedule(ZEN_TIMER(Probe::tick), 0);
    b->schedule(ZEN_TIMER(Probe::tick), 0);
    frames(3);
    EXPECT_EQ(a->frames.size(), 1u);
    EXPECT_TRUE(b->frames.empty());
    EXPECT_EQ(scheduler().timerCount(), 0u);
}

TEST(SchedulerInstanceTest, AStandaloneSchedulerReleasesItsTargetsWhenDestroyed) {
    Counter* counter = Counter::create();
    counter->retain();
    AutoreleasePool::shared().drain();
    {
        // The inner block destroys the scheduler before the reference count is read. Its timer
        // repeats forever, so the destructor is what gives the target up.
        Scheduler scheduler;
        scheduler.schedule(counter, ZEN_TIMER(Counter::tick), 0, REPEAT_FOREVER, 0, false);
        scheduler.update(0.02f);
        scheduler.update(0.02f);
        EXPECT_EQ(counter->frames.size(), 2u);
        EXPECT_EQ(scheduler.timerCount(), 1u);
    }
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    counter->release();
}
