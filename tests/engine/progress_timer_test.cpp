// Bar progress timers: the visible part for midpoints and change rates, drawing, and progress-to.
#include "engine/progress_timer.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine_test_support.h"
#include "support/case_names.h"

using namespace zen;

namespace {

class ProgressTimerTest : public enginetest::EngineTest {
  protected:
    // A 40 x 100 bar picture.
    ProgressTimer* makeBar() {
        // The size is passed in directly, and the frame below covers the whole texture unturned,
        // so picture coordinates match the bar's size.
        Texture* texture = Texture::create("/nowhere/bar.png", 40, 100, 1);
        SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 40, 100), false, Vec2(), Size(40, 100));
        return ProgressTimer::create(Sprite::createWithFrame(frame));
    }
};

struct BarCase {
    const char* name;
    // Both are per axis. The midpoint is the place, as a fraction of the size, that the visible
    // part grows from; a rate of 1 makes that axis follow the percentage, and 0 leaves it at full
    // length.
    Vec2 midpoint, rate;
    float percent;
    Rect expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as BarCase. A failing case then prints its name instead of raw bytes.
void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.name;
}

class BarShapeTest : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

}  // namespace

TEST_P(BarShapeTest, ShowsThisPartOfTheSprite) {
    const BarCase& c = GetParam();
    ProgressTimer* bar = makeBar();
    bar->setMidpoint(c.midpoint);
    bar->setChangeRate(c.rate);
    bar->setPercentage(c.percent);
    Rect r = bar->visibleRect();
    // Compared with a tolerance because the percentage goes through float arithmetic.
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-4);
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-4);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-4);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-4);
}

// Worked through for "left_from_right_quarter": a quarter of 40 is 10, and a midpoint of 1 puts
// all of the hidden 30 on the left, so x is 30. For "out_from_centre_half" the part is 20 x 50,
// and half of the hidden 20 and 50 gives the origin (10, 25). Percentages of 150 and -10 count as
// 100 and 0.
INSTANTIATE_TEST_SUITE_P(
    Bars, BarShapeTest,
    ::testing::Values(
        BarCase{"up_from_bottom_quarter", {0.5f, 0}, {0, 1}, 25, Rect(0, 0, 40, 25)},
        BarCase{"up_from_bottom_empty", {0.5f, 0}, {0, 1}, 0, Rect(0, 0, 40, 0)},
        BarCase{"up_from_bottom_almost_full", {0.5f, 0}, {0, 1}, 99.9999f, Rect(0, 0, 40, 99.9999f)},
        BarCase{"right_from_left_half", {0, 0.5f}, {1, 0}, 50, Rect(0, 0, 20, 100)},
        BarCase{"left_from_right_quarter", {1, 0.5f}, {1, 0}, 25, Rect(30, 0, 10, 100)},
        BarCase{"out_from_centre_half", {0.5f, 0.5f}, {1, 1}, 50, Rect(10, 25, 20, 50)},
        BarCase{"over_one_hundred_is_full", {0.5f, 0}, {0, 1}, 150, Rect(0, 0, 40, 100)},
        BarCase{"below_zero_is_empty", {0, 0.5f}, {1, 0}, -10, Rect(0, 0, 0, 100)}),
    CaseName());

TEST_F(ProgressTimerTest, TakesTheSpriteSizeAndStartsEmpty) {
    ProgressTimer* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(40, 100));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Without a sprite there is no picture to cut, and create answers with null instead of an
    // empty timer.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, DrawsTheMatchingPartOfThePicture) {
    ProgressTimer* bar = makeBar();
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setChangeRate(Vec2(0, 1));
    bar->setPercentage(25);
    enginetest::RecordingRenderer renderer;
    bar->draw(renderer, Affine::identity());
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& q = renderer.quads[0];
    EXPECT_EQ(q.quad.origin, Vec2(0, 0));
    EXPECT_EQ(q.quad.size, Size(40, 25));
    // The bottom quarter of a picture whose rows start at the top.
    EXPECT_EQ(q.source.origin, Vec2(0, 75));
    EXPECT_EQ(q.source.size, Size(40, 25));

    bar->setPercentage(0);
    bar->draw(renderer, Affine::identity());
    // The recorder is not cleared between the draws, so a count that stays at 1 means the empty
    // bar sent nothing.
    EXPECT_EQ(renderer.quads.size(), 1u);
}

TEST_F(ProgressTimerTest, DrawsTheMatchingPartOfARotatedSheetFrame) {
    // Stored turned a quarter clockwise: 100 x 40 in the picture for a 40 x 100 bar, so the bar's
    // bottom rows lie in the picture's left columns.
    Texture* texture = Texture::create("/nowhere/sheet.png", 128, 64, 1);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(10, 5, 100, 40), true, Vec2(), Size(40, 100));
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithFrame(frame));
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setChangeRate(Vec2(0, 1));
    bar->setPercentage(25);
    enginetest::RecordingRenderer renderer;
    bar->draw(renderer, Affine::identity());
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_TRUE(renderer.quads[0].rotated);
    // The quad stays upright at 40 x 25 while its source is 25 x 40, because width and height swap
    // in the turned picture.
    EXPECT_EQ(renderer.quads[0].quad.size, Size(40, 25));
    // The bar's bottom 25 rows are the first 25 columns of the stored frame, so the source starts
    // at the frame's own corner, x = 10.
    EXPECT_EQ(renderer.quads[0].source.origin, Vec2(10, 5));
    EXPECT_EQ(renderer.quads[0].source.size, Size(25, 40));
}

TEST_F(ProgressTimerTest, ProgressToRunsFromTheCurrentPercentage) {
    ProgressTimer* bar = makeBar();
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(0.2f, 60));
    frames(5);
    // Five frames cover half of the 0.2 seconds, so the bar is half way from 20 to 60.
    EXPECT_NEAR(bar->getPercentage(), 40, 1e-3);
    frames(5);
    EXPECT_NEAR(bar->getPercentage(), 60, 1e-3);
    // From a full bar it goes down from 100.
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(0.2f, 0));
    frames(5);
    // Half way from 100 to 0 is 50. Were a full bar taken as 0 at the start, this would read 0.
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    Json::Value out;
    bar->describe(out);
    EXPECT_NEAR(out["percentage"].asDouble(), 50, 1e-3);
    EXPECT_EQ(out["type"].asString(), "ProgressTimer");
}

TEST_F(ProgressTimerTest, ProgressToOnAnotherNodeDoesNothing) {
    Node* node = Node::create();
    scene->addChild(node);
    // The action needs a ProgressTimer to change. On a plain node it has to run out without effect
    // and then be removed like any finished action.
    node->runAction(ProgressTo::create(0.1f, 50));
    frames(10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
