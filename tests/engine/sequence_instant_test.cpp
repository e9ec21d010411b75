// Instant actions in sequences and repeats: each runs exactly once and in order, however large the step.
#include <gtest/gtest.h>

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine_test_support.h"
#include "support/case_names.h"

using namespace zen;
using enginetest::Counter;

namespace {

// Collects what instant actions do in one list of "name@frame" entries, so a single comparison
// checks the order, the frame and that nothing ran twice. Frames last 0.02 s unless a test passes
// its own step.
class SequenceInstantTest : public enginetest::EngineTest {
  protected:
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    // A call that logs its name and the frame it ran in.
    Call* mark(const std::string& name) {
        // The name is captured by value because the call runs in a later frame, when the argument
        // of mark() is gone.
        return Call::create(
            [this, name] { calls.push_back(name + "@" + std::to_string(enginetest::currentFrame())); });
    }
    std::vector<std::string> calls;
};

}  // namespace

// Each delay of 0.1 s takes five frames, so the instants after them run in frames 5 and 10, b and
// c together.
TEST_F(SequenceInstantTest, InstantsRunOnTheFramesTheirTimeIsReached) {
    addNode()->runAction(Sequence::create(
        {mark("a"), Delay::create(0.1f), mark("b"), mark("c"), Delay::create(0.1f), mark("d")}));
    frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@5", "c@5", "d@10"}));
}

TEST_F(SequenceInstantTest, OneLargeStepRunsEveryInstantOnceInOrder) {
    Node* node = addNode();
    node->runAction(Sequence::create({mark("a"), Delay::create(0.1f), mark("b"), mark("c"),
                                      MoveBy::create(0.1f, Vec2(10, 0)), mark("d")}));
    // The sequence lasts 0.2 s, so this one step passes its end and must visit each child on the
    // way.
    frames(1, 5.0f);
    // More frames after the end, to show that a finished sequence calls nothing again.
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@1"}));
    // A skipped interval action still gets its final value.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(SequenceInstantTest, APartialLargeStepStopsInsideTheRightChild) {
    addNode()->runAction(
        Sequence::create({mark("a"), Delay::create(0.1f), mark("b"), Delay::create(0.1f), mark("c")}));
    // 0.15 s lies between the ends of the two delays at 0.1 and 0.2 s, so b runs and c does not.
    // The second step reaches 0.3 s and runs c.
    frames(1, 0.15f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1"}));
    frames(1, 0.15f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@2"}));
}

TEST_F(SequenceInstantTest, NestedSequencesAndSpawnsOfInstantsRunOnce) {
    addNode()->runAction(
        Sequence::create({Sequence::create({mark("a"), mark("b")}), Spawn::create({mark("c"), mark("d")}),
                          Sequence::create({Delay::create(0.1f), mark("e")})}));
    // The whole tree lasts 0.1 s, so nested children are started and finished within one step.
    frames(1, 1.0f);
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@1", "e@1"}));
}

TEST_F(SequenceInstantTest, AllInstantSequenceRunsAtItsFirstStep) {
    Node* node = addNode();
    node->runAction(Sequence::create({Hide::create(), FlipX::create(true), mark("a")}));
    // Starting the action changes nothing yet; even a sequence without length waits for its first
    // step.
    EXPECT_TRUE(node->isVisible());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->isFlipX());
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceInstantTest, ShowHideAndFlipFollowTheTimeline) {
    Node* node = addNode();
    // Hide runs in frame 1, Show and the first flip at 0.04 s in frame 2, and the flip back at
    // 0.08 s in frame 4.
    node->runAction(Sequence::create({Hide::create(), Delay::create(0.04f), Show::create(),
                                      FlipX::create(true), Delay::create(0.04f), FlipX::create(false)}));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->isFlipX());
    frames(2);
    EXPECT_FALSE(node->isFlipX());
}

struct RepeatCase {
    const char* name;
    unsigned times;
    // Length of each frame in seconds, passed to frames() in place of the default.
    float dt;
    int framesRun;
    size_t expectedCalls;
};

void PrintTo(const RepeatCase& c, std::ostream* out) {
    *out << c.name;
}

class RepeatCountTest : public SequenceInstantTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCountTest, RunsExactlyNTimes) {
    const RepeatCase& c = GetParam();
    addNode()->runAction(Repeat::create(Sequence::create({Delay::create(0.1f), mark("x")}), c.times));
    frames(c.framesRun, c.dt);
    EXPECT_EQ(calls.size(), c.expectedCalls);
}

// One run lasts 0.1 s. Ten frames of 0.02 s complete two runs of four, hence 2 for half_way. Steps
// of 0.15 s end in the middle of a run, so the rest must carry over into the next one. The 10 s
// step is far longer than the 0.4 s of all four runs and must still stop at 4.
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatCountTest,
                         ::testing::Values(RepeatCase{"frame_by_frame", 4, 0.02f, 40, 4},
                                           RepeatCase{"one_big_step", 4, 10.0f, 3, 4},
                                           RepeatCase{"steps_across_runs", 3, 0.15f, 5, 3},
                                           RepeatCase{"half_way", 4, 0.02f, 10, 2},
                                           RepeatCase{"zero_times", 0, 0.02f, 10, 0}),
                         CaseName());

TEST_F(SequenceInstantTest, RepeatedInstantRunsNTimesInOneStep) {
    // An instant has no length, so all three runs fit into the first step.
    addNode()->runAction(Repeat::create(mark("x"), 3));
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x@1", "x@1", "x@1"}));
}

TEST_F(SequenceInstantTest, RepeatedSequenceCallsOnTheRightFrames) {
    addNode()->runAction(Repeat::create(Sequence::create({Delay::create(0.1f), mark("x")}), 3));
    // Leaves room for a fourth call in frame 20, which must not come.
    frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"x@5", "x@10", "x@15"}));
}

TEST_F(SequenceInstantTest, RepeatForeverCallsOncePerPeriodAndCatchesUpOnLongFrames) {
    addNode()->runAction(RepeatForever::create(Sequence::create({mark("x"), Delay::create(0.1f)})));
    // The call opens each run, so the first comes in frame 1 and the later ones when a new run
    // starts, every 0.1 s.
    frames(15);
    EXPECT_EQ(calls, (std::vector<std::string>{"x@1", "x@5", "x@10", "x@15"}));
    // Emptied so that the count below covers the long frame alone.
    calls.clear();
    // 0.35 s more: the runs starting at 0.1, 0.2 and 0.3 s into it all call.
    frames(1, 0.35f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SequenceInstantTest, CallsReachTheirTargetAndNode) {
    Counter* counter = Counter::create();
    // Keeps the counter readable after the calls and the pool have let go of it.
    counter->retain();
    Node* node = addNode();
    node->runAction(Sequence::create({Call::create(counter, ZEN_CALL(Counter::call)),
                                      Call::create(counter, ZEN_CALL_NODE(Counter::callNode))}));
    // Ours, the pool's, and one per call: the calls retain their target until they go.
    EXPECT_EQ(counter->getReferenceCount(), 4u);
    frames(1);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->nodes, (std::vector<Node*>{node}));
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    counter->release();
}

TEST_F(SequenceInstantTest, ASequenceRestartedAfterStoppingRunsItsInstantsAgain) {
    Node* node = addNode();
    Action* sequence = Sequence::create({mark("a"), Delay::create(0.1f), mark("b")});
    // Stopping gives up the reference that running the action took, and the sequence is run again
    // after that.
    sequence->retain();
    node->runAction(sequence);
    frames(2);
    node->stopAction(sequence);
    node->runAction(sequence);
    // The restart begins with frame 3, so its delay ends in frame 7. The first run was stopped
    // after 0.04 s, before it reached b.
    frames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "a@3", "b@7"}));
    sequence->release();
}
