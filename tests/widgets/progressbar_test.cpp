// ProgressBar: clamping and wrapping of the values, the drawn percentage, animation and layout.
#include "common/ProgressBar.h"

#include <gtest/gtest.h>

#include "engine/file_locator.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "widgets/widget_fixture.h"

namespace {

class ProgressBarTest : public WidgetTest {
  protected:
    // The layer owns the bar. Later tests expect its centre at this position.
    ProgressBar* addBar() {
        ProgressBar* bar = ProgressBar::create("strenthenIn.png", "strenthenOut.png");
        bar->setPosition(465, 143);
        layer->addChild(bar, 10);
        return bar;
    }
};

enum class Op { ADD, REDUCE, SET, SET_MAX };

struct BarCase {
    const char* name;
    int max;
    bool cycle, fromZero;
    int start;
    Op op;
    int amount;
    int expected;
    int expectedMax;
};

// Only going over the maximum wraps: 28 + 2 = 30 stays full, while 28 + 5 = 33 becomes 0 when
// cycling from zero and 33 - 30 = 3 otherwise. One subtraction is made at most, so 70 leaves 40,
// above the maximum. A maximum below 1 is raised to 1, which also keeps the percentage from
// dividing by zero.
TEST_F(ProgressBarTest, ValuesClampOrWrapAtTheMaximum) {
    const std::vector<BarCase> cases = {
        {"cycle from zero: overflow empties", 30, true, true, 28, Op::ADD, 5, 0, 30},
        {"cycle from zero: exactly full stays", 30, true, true, 28, Op::ADD, 2, 30, 30},
        {"no cycle: clamps to full", 30, false, false, 0, Op::ADD, 100, 30, 30},
        {"cycle: wraps by subtraction", 30, true, false, 28, Op::ADD, 5, 3, 30},
        {"cycle: wraps once only", 30, true, false, 0, Op::ADD, 70, 40, 30},
        {"reduce below zero gives zero", 30, false, false, 5, Op::REDUCE, 10, 0, 30},
        {"negative set gives zero", 30, true, true, 5, Op::SET, -3, 0, 30},
        {"set within range", 30, false, false, 0, Op::SET, 17, 17, 30},
        {"maximum 0 becomes 1", 30, false, false, 0, Op::SET_MAX, 0, 0, 1},
        {"maximum below 0 becomes 1", 30, false, false, 0, Op::SET_MAX, -5, 0, 1},
        {"new maximum does not clamp the progress", 30, false, false, 20, Op::SET_MAX, 10, 20, 10},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new bar, so flags and values from the case before cannot leak in.
        ProgressBar* bar = addBar();
        bar->setMaxProgress(c.max);
        bar->setIsCycle(c.cycle);
        bar->setIsCycleFromZero(c.fromZero);
        bar->setProgress(c.start);
        switch (c.op) {
            case Op::ADD:
                bar->addProgress(c.amount);
                break;
            case Op::REDUCE:
                bar->reduceProgress(c.amount);
                break;
            case Op::SET:
                bar->setProgress(c.amount);
                break;
            case Op::SET_MAX:
                bar->setMaxProgress(c.amount);
                break;
        }
        EXPECT_EQ(bar->getProgress(), c.expected);
        EXPECT_EQ(bar->getMaxProgress(), c.expectedMax);
        // The drawn share is capped although the stored value may not be: 3 of 30 gives 9.99999,
        // while 40 of 30 and 20 of 10 both give 100.
        const float percent = std::min(100.0f, c.expected * 99.9999f / c.expectedMax);
        EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), percent);
        bar->removeFromParent();
    }
}

TEST_F(ProgressBarTest, AFullBarShowsJustUnder100Percent) {
    ProgressBar* bar = addBar();
    bar->setMaxProgress(30);
    bar->setProgress(30);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 99.9999f);
    // Floats near 100 are less than 0.00001 apart, so 99.9999 remains distinct from 100 and this
    // strict check is meaningful.
    EXPECT_LT(bar->getBar()->getPercentage(), 100.0f);
}

TEST_F(ProgressBarTest, StartsEmptyAtAHundredAndGrowsUpwardFromTheBottom) {
    ProgressBar* bar = addBar();
    EXPECT_EQ(bar->getProgress(), 0);
    EXPECT_EQ(bar->getMaxProgress(), 100);
    EXPECT_FALSE(bar->getIsCycle());
    EXPECT_FALSE(bar->getIsCycleFromZero());
    EXPECT_FALSE(bar->getIsAnimate());
    EXPECT_FLOAT_EQ(bar->getAnimateTime(), 0.15f);
    EXPECT_EQ(bar->getContentSize(), zen::Size(20, 100));
    zen::ProgressTimer* timer = bar->getBar();
    // The midpoint fixes the bottom edge and the change rate lets only the height vary, so half
    // progress shows the lower half at full width.
    EXPECT_EQ(timer->getMidpoint(), zen::Vec2(0.5f, 0));
    EXPECT_EQ(timer->getChangeRate(), zen::Vec2(0, 1));
    EXPECT_EQ(timer->getZOrder(), 1);
    // The outline lies under the bar; both are centred on the bar's position.
    ASSERT_EQ(bar->getChildrenCount(), 2u);
    auto* outline = dynamic_cast<zen::Sprite*>(bar->getChildren()[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getFrameName(), "strenthenOut.png");
    EXPECT_EQ(outline->getZOrder(), 0);
    const zen::Vec2 centre = bar->convertToWorldSpace(timer->getPosition());
    EXPECT_EQ(centre, zen::Vec2(465, 143));
    bar->setProgress(50);
    const zen::Rect shown = timer->visibleRect();
    EXPECT_FLOAT_EQ(shown.minY(), 0);
    // 50 of 100 is drawn as 49.99995 percent, hence the tolerance.
    EXPECT_NEAR(shown.size.height, 50, 0.01);
    EXPECT_FLOAT_EQ(shown.size.width, 20);
}

TEST_F(ProgressBarTest, WithoutOutlineThereIsOnlyTheBar) {
    ProgressBar* bar = ProgressBar::create("strenthenIn.png", nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getChildrenCount(), 1u);
}

// The missing picture is reported by name, but creation still succeeds and the counting works
// without it.
TEST_F(ProgressBarTest, MissingPictureStillGivesAWorkingGauge) {
    ProgressBar* bar = ProgressBar::create("nothing.png", nullptr);
    ASSERT_NE(bar, nullptr);
    bar->setMaxProgress(30);
    bar->addProgress(10);
    EXPECT_EQ(bar->getProgress(), 10);
    EXPECT_EQ(zen::reportedMissingAssets(), std::vector<std::string>{"nothing.png"});
}

TEST_F(ProgressBarTest, AnimatedChangesRunToTheNewestValue) {
    ProgressBar* bar = addBar();
    bar->setMaxProgress(10);
    bar->setIsAnimate(true);
    bar->setProgress(10);
    // With animation on, setting the value does not move the drawn bar until frames run. Four
    // frames of 0.02 s are 0.08 s, about half of the 0.15 s, and eight are 0.16 s, just past the
    // end.
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 0);
    runFrames(4);
    const float partway = bar->getBar()->getPercentage();
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 99.9999f);
    runFrames(4);  // 0.15 s have passed
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 99.9999f);

    // A change while one runs: the newer one wins and nothing moves the bar afterwards.
    bar->setAnimateTime(0.4f);
    // The first change would run 0.4 s towards half full, and is replaced after 0.04 s by one of
    // 0.1 s towards empty. The 30 frames last 0.6 s, longer than either, so an old animation left
    // running would end near 50 and fail the check.
    bar->setProgress(5);
    runFrames(2);
    bar->setAnimateTime(0.1f);
    bar->setProgress(0);
    runFrames(30);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 0);
}

TEST_F(ProgressBarTest, DumpShowsTheValues) {
    ProgressBar* bar = addBar();
    bar->setMaxProgress(30);
    bar->setProgress(12);
    std::vector<Json::Value> found = findInDump(dump()["scene"], "ProgressBar");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["progress"].asInt(), 12);
    EXPECT_EQ(found[0]["maxProgress"].asInt(), 30);
    EXPECT_FLOAT_EQ(found[0]["wx"].asFloat(), 465);
    EXPECT_FLOAT_EQ(found[0]["wy"].asFloat(), 143);
}

}  // namespace
