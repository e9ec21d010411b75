// Utils::getAnimate (cached frame animations) and Utils::pauseAndResumeAll on a node tree.
#include <gtest/gtest.h>

#include "common/Utils.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "widgets/widget_fixture.h"

namespace {

// Checks that frame animations are cached by name and play at the expected pace, and that pausing
// a node reaches its whole subtree and nothing outside it. The tests use the small in-memory
// pictures and running layer set up by the fixture, then advance the director frame by frame.
// Expected times and positions follow from a frame step of 0.02 s.
class UtilsAnimTest : public WidgetTest {};

TEST_F(UtilsAnimTest, TwoCallsShareOneCachedAnimationAtTwelveFramesPerSecond) {
    zen::FrameAnimation* first = Utils::getAnimate("hitef/combo", 4, 1);
    zen::FrameAnimation* second = Utils::getAnimate("hitef/combo", 4, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call returns its own action; only the animation data behind it is shared.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getAnimation(), second->getAnimation());
    zen::Animation* animation = zen::AnimationCache::shared().getAnimation("hitef/combo_01-04");
    ASSERT_EQ(animation, first->getAnimation());
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 1.0f / 12);
    ASSERT_EQ(animation->getFrames().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(animation->getFrames()[i]->getName(), "hitef/combo_0" + std::to_string(i + 1) + ".png");
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(UtilsAnimTest, TheFirstCallFixesTheSpeedOfAName) {
    Utils::getAnimate("hitef/combo", 2, 30.0f, 2);
    zen::FrameAnimation* later = Utils::getAnimate("hitef/combo", 2, 2);
    // The cache name holds start and count but not speed, so the later call gets the 30 per second
    // entry instead of the default 12.
    EXPECT_FLOAT_EQ(later->getAnimation()->getDelayPerUnit(), 1.0f / 30);
    // The second number is the count, not the last frame: start 2 with count 2 covers pictures 02
    // and 03.
    EXPECT_NE(zen::AnimationCache::shared().getAnimation("hitef/combo_02-02"), nullptr);
    // Another start or count is another name.
    EXPECT_NE(Utils::getAnimate("hitef/combo", 3, 2)->getAnimation(), later->getAnimation());
}

TEST_F(UtilsAnimTest, PlaysTheFramesOnASprite) {
    zen::Sprite* sprite = zen::Sprite::createWithFrameName("pop.png");
    layer->addChild(sprite);
    sprite->runAction(Utils::getAnimate("hitef/combo", 4, 25.0f, 1));  // 0.04 s per frame
    runFrames(1);
    EXPECT_EQ(sprite->getDisplayFrame()->getName(), "hitef/combo_01.png");
    // Three frames make 0.06 s, inside the second picture's span of 0.04 to 0.08 s.
    runFrames(2);
    EXPECT_EQ(sprite->getDisplayFrame()->getName(), "hitef/combo_02.png");
}

// A node that counts its timer calls.
class Ticker : public zen::Node {
  public:
    static Ticker* create() {
        Ticker* node = zen::createAutoreleased<Ticker>();
        // Interval 0 fires the timer on every frame.
        node->schedule(ZEN_TIMER(Ticker::tick), 0);
        // 100 points in 100 s is 0.02 points per frame, so the position shows whether actions run
        // as well as timers.
        node->runAction(zen::MoveBy::create(100, zen::Vec2(100, 0)));
        return node;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

TEST_F(UtilsAnimTest, PauseAndResumeAllReachesEveryNodeOfTheTree) {
    // layer -> a -> (b -> c), d
    Ticker* a = Ticker::create();
    Ticker* b = Ticker::create();
    Ticker* c = Ticker::create();
    Ticker* d = Ticker::create();
    layer->addChild(a);
    a->addChild(b);
    b->addChild(c);
    a->addChild(d);
    runFrames(1);
    std::vector<Ticker*> all = {a, b, c, d};
    for (Ticker* t : all) EXPECT_EQ(t->ticks, 1);

    Utils::pauseAndResumeAll(a, true);
    runFrames(10);
    for (Ticker* t : all) {
        EXPECT_EQ(t->ticks, 1);
        // Still the distance of the single frame before the pause. Positions are relative to the
        // parent, so nesting adds nothing.
        EXPECT_FLOAT_EQ(t->getPositionX(), 0.02f);
        EXPECT_TRUE(t->isPausedByUser());
    }

    Utils::pauseAndResumeAll(a, false);
    runFrames(1);
    for (Ticker* t : all) {
        EXPECT_EQ(t->ticks, 2);
        // One more step from 0.02; the ten paused frames are not caught up.
        EXPECT_FLOAT_EQ(t->getPositionX(), 0.04f);
    }
}

TEST_F(UtilsAnimTest, PauseAndResumeAllLeavesTheRestAlone) {
    Ticker* paused = Ticker::create();
    Ticker* sibling = Ticker::create();
    layer->addChild(paused);
    layer->addChild(sibling);
    Utils::pauseAndResumeAll(paused, true);
    runFrames(5);
    EXPECT_EQ(paused->ticks, 0);
    EXPECT_EQ(sibling->ticks, 5);
    // A null root must be accepted; the test passes if this returns without crashing.
    Utils::pauseAndResumeAll(nullptr, true);
}

}  // namespace
