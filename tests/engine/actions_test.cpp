// Interval actions, eases and composites: each action's value at chosen frames, plus pausing,
// copies, tags and changes made while actions run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine_test_support.h"
#include "support/case_names.h"

using namespace zen;

namespace {

// Every test runs on a step of 0.02 s per frame, so a duration divided by 0.02 gives the frame on
// which an action ends: 0.1 s is 5 frames.
class ActionsTest : public enginetest::EngineTest {
  protected:
    // The scene holds the node and the caller gets a plain pointer. A test that takes the node out
    // of the scene and goes on using it must retain it first.
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

using Reader = std::function<float(Node*)>;
// Each reader reduces a node to one float, so a single comparison serves every kind of action in
// the table.
const Reader X = [](Node* n) { return n->getPositionX(); };
const Reader Y = [](Node* n) { return n->getPositionY(); };
const Reader SCALE_X = [](Node* n) { return n->getScaleX(); };
const Reader SCALE_Y = [](Node* n) { return n->getScaleY(); };
const Reader ROTATION = [](Node* n) { return n->getRotation(); };
const Reader OPACITY = [](Node* n) { return static_cast<float>(n->getOpacity()); };

// One row of the value table. A row holds functions instead of ready objects because googletest
// builds the parameters before a fixture is set up, and because each run needs a fresh action.
struct ActionCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> setup;
    Reader read;
    // Must be in ascending order: the test advances by the difference between neighbouring
    // entries.
    std::vector<std::pair<int, float>> valueAtFrame;  // frame (1-based, 0.02 s each), expected value
};

// Found by googletest through argument-dependent lookup, so failures print the case's name and not
// the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

class ActionValueTest : public ActionsTest, public ::testing::WithParamInterface<ActionCase> {};

// Stands in where the node needs no preparation. The setup is called unconditionally, and an empty
// std::function would throw.
void none(Node*) {}

// The plain cases change linearly with time. In move_to_x, frame 5 is 0.1 s of 0.3 s, a third of
// the way to 30, hence 10; frame 15 is the end, and frame 20 shows that the value then holds. The
// "by" actions add to where the node starts: 5 plus half of 10 gives 10. Fades run on opacity, so
// fade_to goes from 255 to 55 and passes 155 halfway.
std::vector<ActionCase> actionCases() {
    // Frame 5 of 0.2 s is t = 0.5. The Bezier curve from (0, 0) then gives x = 0.375 * 100 + 0.125
    // * 100 = 50 and y = 0.75 * 100 = 75, and a start at 80 counts for 0.125 * 80 = 10. Rate 2
    // eases give 0.5 squared, 25, and its square root, 70.71. For the repeats, frame 12 is 0.24 s:
    // two whole moves make 20, and 0.04 s of the third adds 4.
    return {
        {"move_to_x",
         [] { return MoveTo::create(0.3f, Vec2(30, 60)); },
         none,
         X,
         {{5, 10}, {15, 30}, {20, 30}}},
        {"move_to_y", [] { return MoveTo::create(0.3f, Vec2(30, 60)); }, none, Y, {{5, 20}, {15, 60}}},
        {"move_by_x",
         [] { return MoveBy::create(0.2f, Vec2(10, -20)); },
         [](Node* n) { n->setPosition(5, 5); },
         X,
         {{5, 10}, {10, 15}, {12, 15}}},
        {"move_by_y",
         [] { return MoveBy::create(0.2f, Vec2(10, -20)); },
         [](Node* n) { n->setPosition(5, 5); },
         Y,
         {{5, -5}, {10, -15}}},
        {"scale_to_uniform", [] { return ScaleTo::create(0.2f, 2); }, none, SCALE_Y, {{5, 1.5f}, {10, 2}}},
        {"scale_to_axes",
         [] { return ScaleTo::create(0.2f, 2, 0.5f); },
         none,
         SCALE_Y,
         {{5, 0.75f}, {10, 0.5f}}},
        {"rotate_by",
         [] { return RotateBy::create(0.4f, 90); },
         [](Node* n) { n->setRotation(10); },
         ROTATION,
         {{10, 55}, {20, 100}, {25, 100}}},
        {"fade_to", [] { return FadeTo::create(0.2f, 55); }, none, OPACITY, {{5, 155}, {10, 55}}},
        {"fade_in",
         [] { return FadeIn::create(0.2f); },
         [](Node* n) { n->setOpacity(0); },
         OPACITY,
         {{4, 102}, {10, 255}}},
        {"fade_out", [] { return FadeOut::create(0.1f); }, none, OPACITY, {{1, 204}, {5, 0}}},
        {"bezier_x",
         [] { return CubicBezierTo::create(0.2f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); },
         none,
         X,
         {{5, 50}, {10, 100}}},
        {"bezier_y",
         [] { return CubicBezierTo::create(0.2f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); },
         none,
         Y,
         {{5, 75}, {10, 0}}},
        {"bezier_starts_where_the_node_is",
         [] { return CubicBezierTo::create(0.2f, Vec2(0, 0), Vec2(0, 0), Vec2(0, 0)); },
         [](Node* n) { n->setPosition(80, 0); },
         X,
         {{5, 10}, {10, 0}}},
        {"ease_in",
         [] { return EaseIn::create(MoveTo::create(0.2f, Vec2(100, 0)), 2); },
         none,
         X,
         {{5, 25}, {10, 100}}},
        {"ease_out",
         [] { return EaseOut::create(MoveTo::create(0.2f, Vec2(100, 0)), 2); },
         none,
         X,
         {{5, 70.710678f}, {10, 100}}},
        {"ease_sine_out",
         [] { return EaseSineOut::create(MoveTo::create(0.2f, Vec2(100, 0))); },
         none,
         X,
         {{5, 70.710678f}, {10, 100}}},
        {"ease_back_out_overshoots",
         [] { return EaseBackOut::create(MoveTo::create(0.2f, Vec2(100, 0))); },
         none,
         X,
         {{5, 108.7698f}, {10, 100}}},
        {"spawn_short_part",
         [] {
             // The move is over at frame 10 while the spawn lasts until frame 20. The finished
             // part must hold its end value of 100 for the rest of the time.
             return Spawn::create({MoveTo::create(0.2f, Vec2(100, 0)), ScaleTo::create(0.4f, 2)});
         },
         none,
         X,
         {{5, 50}, {10, 100}, {20, 100}}},
        {"spawn_long_part",
         [] {
             // The longest part sets the length of the spawn. Scaling from 1 to 2 over 0.4 s
             // passes 1.5 at frame 10, unaffected by the move ending there.
             return Spawn::create({MoveTo::create(0.2f, Vec2(100, 0)), ScaleTo::create(0.4f, 2)});
         },
         none,
         SCALE_X,
         {{10, 1.5f}, {20, 2}}},
        {"delay_then_move",
         [] {
             // The delay uses up the first 5 frames. Frame 8 is 0.16 s, so 0.06 s of the 0.1 s
             // move has passed and x is 6.
             return Sequence::create({Delay::create(0.1f), MoveBy::create(0.1f, Vec2(10, 0))});
         },
         none,
         X,
         {{5, 0}, {8, 6}, {10, 10}}},
        {"repeat_three_moves",
         [] { return Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3); },
         none,
         X,
         {{5, 10}, {12, 24}, {15, 30}, {20, 30}}},
        {"repeat_forever_carries_the_overshoot",
         [] { return RepeatForever::create(MoveBy::create(0.1f, Vec2(10, 0))); },
         none,
         X,
         {{12, 24}, {50, 100}, {51, 102}}},
    };
}

}  // namespace

// Runs every case twice side by side, once directly and once through copy(), so an action type
// that forgets a field when copied fails here. Both nodes get the same setup and step in the same
// frames.
TEST_P(ActionValueTest, HasTheseValuesAtTheseFrames) {
    const ActionCase& c = GetParam();
    Node* node = addNode();
    c.setup(node);
    node->runAction(c.make());
    // A copy behaves the same on a node of its own.
    Node* twin = addNode();
    c.setup(twin);
    // This one is never run itself; it only serves as the source of the copy.
    Action* original = c.make();
    twin->runAction(original->copy());
    int frame = 0;
    for (const auto& check : c.valueAtFrame) {
        // The frame numbers in the table count from the start of the action, so only the frames
        // since the last check are run.
        frames(check.first - frame);
        frame = check.first;
        EXPECT_NEAR(c.read(node), check.second, 1e-3) << "at frame " << frame;
        EXPECT_NEAR(c.read(twin), check.second, 1e-3) << "copy, at frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionValueTest, ::testing::ValuesIn(actionCases()), CaseName());

// Guards against rounding: fifteen float steps of 0.02 may not add up to exactly 0.3, yet the
// action must end on frame 15, not one frame later. At frame 14 it is at about 28.
TEST_F(ActionsTest, AnActionOfNFramesEndsOnItsNthStep) {
    Node* node = addNode();
    node->runAction(MoveTo::create(0.3f, Vec2(30, 0)));
    frames(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node->getPositionX(), 30);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

// Both starting states are tried because the blinking itself looks the same in each. Only the last
// frame differs, where the node returns to what it was.
TEST_F(ActionsTest, BlinkTogglesAndRestoresTheVisibilityItStartedWith) {
    for (bool startVisible : {true, false}) {
        Node* node = addNode();
        node->setVisible(startVisible);
        node->runAction(Blink::create(0.3f, 2));
        std::vector<bool> seen;
        for (int i = 0; i < 15; ++i) {
            frames(1);
            seen.push_back(node->isVisible());
        }
        // Each of the two 0.15 s slices is hidden in its first half and shown in its second.
        const bool F = false, T = true;
        // A slice is 7.5 frames long, so the two are not sampled alike. Frames 1 to 3 fall before
        // 0.075 s and are hidden, 4 to 7 are shown. Frame 8 is 0.01 s into the second slice, so 8
        // to 11 are hidden and 12 to 14 shown. Frame 15 ends the action.
        EXPECT_EQ(seen, (std::vector<bool>{F, F, F, T, T, T, T, F, F, F, F, T, T, T, startVisible}));
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

// Five blinks in 1 s make slices of 0.2 s, hidden for the first 0.1 s. Two frames are 0.04 s, so
// the stop comes while the node is hidden and would leave it so if stopping did not restore it.
TEST_F(ActionsTest, BlinkStoppedHalfwayRestoresVisibility) {
    Node* node = addNode();
    node->runAction(Blink::create(1.0f, 5));
    frames(2);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, CopiesRunIndependently) {
    Node* a = addNode();
    Node* b = addNode();
    b->setPosition(100, 0);
    Action* pattern =
        Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))});
    // Keeps the pattern alive over the frames that follow, since it is not running on a node that
    // would hold it.
    pattern->retain();
    Action* first = a->runAction(pattern->copy());
    b->runAction(pattern->copy());
    // Running copies must not bind the pattern to a node, or it could not be started below.
    EXPECT_EQ(pattern->getTarget(), nullptr);
    frames(5);
    // Five frames complete the first move, so a stops at (10, 0). The copy on b goes on to the
    // second move and ends at (110, 10), counted from its start at 100.
    a->stopAction(first);
    frames(5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(a->getPositionY(), 0);
    EXPECT_FLOAT_EQ(b->getPositionX(), 110);
    EXPECT_FLOAT_EQ(b->getPositionY(), 10);
    // The pattern itself still runs from the start.
    Node* c = addNode();
    c->runAction(pattern);
    frames(10);
    EXPECT_FLOAT_EQ(c->getPositionX(), 10);
    EXPECT_FLOAT_EQ(c->getPositionY(), 10);
    pattern->release();
}

// An action holds the state of one run, so starting it on a second node while it is busy is
// refused and the first run goes on undisturbed. Use copy() to run the same motion on several
// nodes.
TEST_F(ActionsTest, ARunningActionIsNotStartedOnASecondNode) {
    Node* a = addNode();
    Node* b = addNode();
    Action* move = MoveBy::create(0.1f, Vec2(10, 0));
    // Without a reference of its own the test could not use the action again after a's run has
    // ended.
    move->retain();
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    // Once finished it may run again.
    b->runAction(move);
    frames(5);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);
    move->release();
}

// Half of the 0.2 s has been used when the node is paused. The 50 frames in between count for
// nothing and are not caught up later: four more frames give 90 and the fifth finishes the move.
TEST_F(ActionsTest, ActionsPauseWithTheirNodeAndKeepTheRemainingTime) {
    Node* node = addNode();
    node->runAction(MoveTo::create(0.2f, Vec2(100, 0)));
    frames(5);
    node->pauseSchedulerAndActions();
    frames(50);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    node->resumeSchedulerAndActions();
    frames(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 90);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionsTest, ActionsOfADetachedNodeStartWhenItEnters) {
    Node* node = Node::create();
    // The node has no parent yet and is taken out of the scene later, so the test needs its own
    // reference throughout.
    node->retain();
    // Accepted while the node is detached, but held back: no time passes for it until the node
    // enters the scene.
    node->runAction(MoveTo::create(0.2f, Vec2(100, 0)));
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    // Leaving without clean-up pauses; coming back resumes.
    scene->removeChild(node, false);
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    scene->addChild(node);
    frames(5);
    // Only the frames spent in the scene add up, 5 before the removal and 5 after, which together
    // make the full 0.2 s.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    node->release();
}

TEST_F(ActionsTest, CleanupStopsActionsAndReleasesTheNode) {
    Node* node = addNode();
    node->retain();
    // An endless action never ends by itself, so only the clean-up can make the manager let go of
    // the node.
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(10, 0))));
    frames(1);
    EXPECT_EQ(node->getReferenceCount(), 3u);  // ours, the scene's, the action manager's
    scene->removeChild(node, true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Both the scene's and the action manager's references went in the one call. If the manager's
    // remained, the node would leak.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

// Tags are looked up per node. Stopping by tag takes out only the action found, so the untagged
// scaling is still running at the end.
TEST_F(ActionsTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* move = MoveBy::create(1, Vec2(10, 0));
    move->setTag(3);
    node->runAction(move);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(3), move);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The first frame runs the call, which starts the move, and x must still be 0. The second frame
// then gives one step, 0.02 of 0.1 s, hence 2. Stepping new actions at once would put the move one
// frame ahead.
TEST_F(ActionsTest, AnActionStartedDuringTheActionUpdateFirstStepsInTheNextFrame) {
    Node* node = addNode();
    node->runAction(Call::create([](Node* n) { n->runAction(MoveBy::create(0.1f, Vec2(10, 0))); }));
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
}

// The same rule as for an action started by another action. The timer is due at 0.02 s, so it
// fires in the first frame, and the move takes its first step of 2 in the second.
TEST_F(ActionsTest, AnActionStartedByATimerFirstStepsInTheNextFrame) {
    auto* probe = enginetest::Probe::create("p");
    scene->addChild(probe);
    probe->onTick = [](enginetest::Probe* self) { self->runAction(MoveBy::create(0.1f, Vec2(10, 0))); };
    probe->scheduleOnce(ZEN_TIMER(enginetest::Probe::tick), 0.02f);
    frames(1);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 2);
}

// The stop comes from an action that is itself being stepped, so the manager has to keep the
// sequence valid until that step returns. The rest of the sequence must not run: after stays 0 and
// x stays at the 10 reached by the first move.
TEST_F(ActionsTest, StoppingAllActionsFromInsideTheNodesOwnSequenceIsSafe) {
    Node* node = addNode();
    int after = 0;
    node->runAction(Sequence::create(
        {MoveBy::create(0.04f, Vec2(10, 0)), Call::create([](Node* n) { n->stopAllActions(); }),
         Call::create([&after] { ++after; }), MoveBy::create(0.1f, Vec2(10, 0))}));
    // A second action on the same node shows that the stop also covers those outside the running
    // sequence.
    node->runAction(ScaleTo::create(1, 2));
    frames(10);
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The test holds no reference, so removal with clean-up may free the node in the middle of its own
// step. The manager must survive that and not step the rest of the sequence.
TEST_F(ActionsTest, ANodeMayRemoveAndFreeItselfFromItsOwnSequence) {
    Node* node = addNode();
    node->runAction(
        Sequence::create({Delay::create(0.04f), Call::create([](Node* n) { n->removeFromParent(true); }),
                          MoveBy::create(0.1f, Vec2(10, 0))}));
    // Gives the node another action in the same update, one the manager must drop and not step on
    // a node that has gone.
    node->runAction(RotateBy::create(1, 90));
    frames(10);
    // Only the scene is examined, because node may no longer be used after the frames above.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

namespace {
// Frames named "f0".."f2" of a made-up 30 x 10 texture, each 10 x 10.
std::vector<SpriteFrame*> makeFrames(int count) {
    // The texture is as wide as the frames laid side by side, so every rectangle cut from it below
    // lies inside.
    Texture* texture = Texture::create("/nowhere/strip.png", 10 * count, 10, 1);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < count; ++i) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(10.0f * i, 0, 10, 10), false, Vec2(), Size(10, 10));
        // The name is what the tests compare, so it must be different for each frame.
        frame->setName("f" + std::to_string(i));
        frames.push_back(frame);
    }
    // The frames are not retained here. Each test hands them to an animation or a sprite before it
    // runs any frames.
    return frames;
}

std::string shown(Sprite* sprite) {
    return sprite->getDisplayFrame()->getName();
}
}  // namespace

// A new picture appears on the frame that reaches its start time. Frame 5 is 0.1 s and already
// shows f1, so f0 is seen for only 4 frames; f2 comes with frame 10, 0.2 s. The action ends on
// frame 15, and the last picture stays.
TEST_F(ActionsTest, FrameAnimationShowsEachFrameForItsDelay) {
    std::vector<SpriteFrame*> strip = makeFrames(3);
    Animation* animation = Animation::create(0.1f);
    for (SpriteFrame* frame : strip) animation->addFrame(frame);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    Sprite* sprite = Sprite::createWithFrame(strip[0]);
    scene->addChild(sprite);
    sprite->runAction(FrameAnimation::create(animation));
    std::vector<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        frames(1);
        seen.push_back(shown(sprite));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0", "f0", "f0", "f0", "f1", "f1", "f1", "f1", "f1", "f2",
                                              "f2", "f2", "f2", "f2", "f2", "f2"}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// The sprite starts on f0, which is not part of the animation, so seeing it at the end can only
// mean that it was put back. Two pictures of 0.1 s end at frame 10. By default the last picture
// would stay, as in the test above.
TEST_F(ActionsTest, FrameAnimationCanRestoreTheOriginalFrame) {
    std::vector<SpriteFrame*> strip = makeFrames(3);
    Animation* animation = Animation::create(0.1f);
    animation->addFrame(strip[1]);
    animation->addFrame(strip[2]);
    animation->setRestoreOriginalFrame(true);
    Sprite* sprite = Sprite::createWithFrame(strip[0]);
    scene->addChild(sprite);
    sprite->runAction(FrameAnimation::create(animation));
    frames(5);
    EXPECT_EQ(shown(sprite), "f2");
    frames(5);
    EXPECT_EQ(shown(sprite), "f0");
}

// The animation must start from its first picture each time the sequence comes round, not carry on
// from where the last run ended. One round is 0.3 s: 5 frames of moving, then 10 of animation.
TEST_F(ActionsTest, RepeatedFrameAnimationStartsOverAtItsFirstFrame) {
    std::vector<SpriteFrame*> strip = makeFrames(2);
    Animation* animation = Animation::create(0.1f);
    for (SpriteFrame* frame : strip) animation->addFrame(frame);
    // Starting on the last picture makes the beginning of the animation visible as a change from
    // f1 to f0.
    Sprite* sprite = Sprite::createWithFrame(strip[1]);
    scene->addChild(sprite);
    sprite->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), FrameAnimation::create(animation)})));
    frames(4);
    EXPECT_EQ(shown(sprite), "f1");  // moving; the animation has not started
    frames(1);
    EXPECT_EQ(shown(sprite), "f0");  // 0.1 s: the animation starts
    frames(5);
    EXPECT_EQ(shown(sprite), "f1");
    frames(5);  // 0.3 s: the second run moves again and keeps the last frame
    EXPECT_EQ(shown(sprite), "f1");
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 1);
    // 0.4 s in all: the second move is complete, so x is 2, and the animation begins again with
    // f0.
    frames(5);
    EXPECT_EQ(shown(sprite), "f0");
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 2);
}

// The cache is shared by the whole process, so the entry is removed again and cannot be seen by
// later tests. A name that is not there gives a null pointer, not an error.
TEST_F(ActionsTest, AnimationCacheKeepsAnimationsByName) {
    Animation* animation = Animation::create(0.1f);
    AnimationCache::shared().addAnimation(animation, "walk");
    EXPECT_EQ(AnimationCache::shared().getAnimation("walk"), animation);
    EXPECT_EQ(AnimationCache::shared().getAnimation("run"), nullptr);
    AnimationCache::shared().removeAnimation("walk");
    EXPECT_EQ(AnimationCache::shared().getAnimation("walk"), nullptr);
    // A missing frame name is reported and skipped.
    testing::internal::CaptureStderr();
    // A missing picture is not fatal: the animation just ends up one frame shorter, which also
    // shortens its duration. The exact text on stderr is part of what is checked.
    animation->addFrameWithName("nowhere.png");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing asset: nowhere.png\n");
    EXPECT_TRUE(animation->getFrames().empty());
}
