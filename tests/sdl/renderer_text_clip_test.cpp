// Labels, the point-based scissor and the scene transitions drawn offscreen.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/transition.h"
#include "sdl/offscreen_fixture.h"

namespace {

using zen::Color3;

// Shared by the labels below. Their minimum widths and lit pixel counts were set for text in this
// font, so another font may need other limits.
const char* const kFontName = "fonts/hylxtj.ttf";

// One channel above 60 is enough, so coloured text counts as well as white, while the faintest
// smoothed edges are ignored. Alpha plays no part.
bool isLit(zen::Color4 c) {
    return c.r > 60 || c.g > 60 || c.b > 60;
}

// The pixel rectangle of a design rectangle in the current view, widened by `margin` pixels.
SDL_Rect pixelsOf(const zen::Rect& design, int margin = 0) {
    // The view does the mapping, so the result follows the current frame size and must be computed
    // again after useFrame. The origin is rounded down and the size up; a margin is added on both
    // sides, so a 200 x 100 pixel area with margin 3 becomes 206 x 106.
    zen::Rect p = zen::ScreenView::shared().designToPixels(design);
    return {static_cast<int>(std::floor(p.minX())) - margin, static_cast<int>(std::floor(p.minY())) - margin,
            static_cast<int>(std::ceil(p.size.width)) + 2 * margin,
            static_cast<int>(std::ceil(p.size.height)) + 2 * margin};
}

// Adds nothing to the fixture; it gives the label and scissor tests a suite name of their own.
class TextAndClipDrawing : public OffscreenTest {};

TEST_P(TextAndClipDrawing, LabelTextIsDrawnInsideItsBoxAtEveryFrameSize) {
    const int frames[][2] = {{960, 640}, {480, 320}, {1000, 500}};
    for (auto& frame : frames) {
        SCOPED_TRACE(frame[0]);
        useFrame(frame[0], frame[1]);
        zen::Label* label = zen::Label::create("Zorvant 123", kFontName, 30);
        label->setColor(kRed);
        label->setPosition(240, 160);
        show(label);
        zen::Rect box = label->getBoundingBox();
        // A label that failed to load its font could have an empty box, for which the checks below
        // would say little, so the test stops here.
        ASSERT_GT(box.size.width, 100);
        SDL_Rect inside = pixelsOf(box);
        int lit = countPixels(inside, isLit);
        // At least a twentieth of the box must be lit: more than 900 pixels for a box of 300 x 60.
        EXPECT_GT(lit, inside.w * inside.h / 20);
        // Only the label's red, and nothing outside its box.
        EXPECT_EQ(countPixels(inside, [](zen::Color4 c) { return c.g > 60 || c.b > 60; }), 0);
        SDL_Rect around = pixelsOf(box, 6);
        // Six more pixels on each side must not add a single lit one, so equal counts mean that no
        // text spills out of the box.
        EXPECT_EQ(countPixels(around, isLit), lit);
    }
}

TEST_P(TextAndClipDrawing, ACentredLineBeginningWithATabIsCentredOnItsVisibleText) {
    // Two centred lines in one box: the indented one's ink lies where the plain one's does.
    zen::Label* label = zen::Label::create("Zorvant\n\tZorvant", kFontName, 24, zen::Size(300, 100),
                                           zen::HAlign::CENTER, zen::VAlign::CENTER);
    label->setColor(kWhite);
    label->setPosition(240, 160);
    show(label);
    // Left and right ends of the lit pixels in a pixel rectangle (-1, -1 when nothing is lit).
    const auto inkSpan = [this](const SDL_Rect& area) {
        int first = -1, last = -1;
        // Columns are scanned from left to right and a column is left at its first lit pixel. The
        // first hit therefore gives the left end, and the last column with a hit gives the right
        // end.
        for (int x = area.x; x < area.x + area.w; ++x)
            for (int y = area.y; y < area.y + area.h; ++y)
                if (isLit(pixel(x, y))) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return std::make_pair(first, last);
    };
    const SDL_Rect box = pixelsOf(label->getBoundingBox());
    // The two lines are centred vertically, so the boundary between them falls at the middle of
    // the box: the plain line lies in the upper half and the indented one in the lower.
    const SDL_Rect upper{box.x, box.y, box.w, box.h / 2}, lower{box.x, box.y + box.h / 2, box.w, box.h / 2};
    const auto plain = inkSpan(upper), indented = inkSpan(lower);
    // Without these two checks, a label that drew nothing would give -1 for both lines and pass
    // the comparisons.
    ASSERT_GE(plain.first, 0);
    ASSERT_GE(indented.first, 0);
    EXPECT_NEAR(indented.first, plain.first, 2);
    EXPECT_NEAR(indented.second, plain.second, 2);
    // The box is centred on point 240, which is pixel 480 in the 960-wide frame. This ties the
    // plain line to the box, so both lines cannot be off by the same amount.
    EXPECT_NEAR((plain.first + plain.second) / 2.0, 480, 3);
}

TEST_P(TextAndClipDrawing, LinesAreAlignedInsideTheBox) {
    struct Case {
        zen::HAlign h;
        zen::VAlign v;
        bool left, top;  // which half of the box holds the text
    } cases[] = {{zen::HAlign::LEFT, zen::VAlign::TOP, true, true},
                 {zen::HAlign::RIGHT, zen::VAlign::BOTTOM, false, false},
                 {zen::HAlign::LEFT, zen::VAlign::BOTTOM, true, false},
                 {zen::HAlign::RIGHT, zen::VAlign::TOP, false, true}};
    for (const Case& c : cases) {
        zen::Label* label = zen::Label::create("Hi", kFontName, 20, zen::Size(200, 100), c.h, c.v);
        label->setPosition(240, 160);  // box 140..340 x 110..210
        show(label);
        // The halves overlap: left and right run the full height, top and bottom the full width.
        // Together they single out one corner of the box. With y upwards, the top half starts at
        // 160.
        int leftHalf = countPixels(pixelsOf(zen::Rect(140, 110, 100, 100)), isLit);
        int rightHalf = countPixels(pixelsOf(zen::Rect(240, 110, 100, 100)), isLit);
        int topHalf = countPixels(pixelsOf(zen::Rect(140, 160, 200, 50)), isLit);
        int bottomHalf = countPixels(pixelsOf(zen::Rect(140, 110, 200, 50)), isLit);
        EXPECT_GT(c.left ? leftHalf : rightHalf, 50);
        // The short text is far narrower than half the box, so the opposite half must be
        // completely dark, not just darker.
        EXPECT_EQ(c.left ? rightHalf : leftHalf, 0);
        EXPECT_GT(c.top ? topHalf : bottomHalf, 50);
        EXPECT_EQ(c.top ? bottomHalf : topHalf, 0);
    }
}

TEST_P(TextAndClipDrawing, WrappedLinesStackDownwards) {
    // A width of 80 points is too narrow for the six words and forces them onto several lines.
    zen::Label* label =
        zen::Label::create("one two three four five six", kFontName, 20, zen::Size(80, 0), zen::HAlign::LEFT);
    label->setPosition(240, 160);
    show(label);
    ASSERT_GE(label->getLayout().lines.size(), 3u);
    zen::Rect box = label->getBoundingBox();
    float lineHeight = label->getLayout().lineHeight;
    for (size_t i = 0; i < label->getLayout().lines.size(); ++i) {
        zen::Rect band(box.minX(), box.maxY() - (i + 1) * lineHeight, box.size.width, lineHeight);
        EXPECT_GT(countPixels(pixelsOf(band), isLit), 20) << "line " << i;
    }
}

TEST_P(TextAndClipDrawing, TextPicturesAreKeptWithinABound) {
    zen::Scene* scene = zen::Scene::create();
    // Three hundred different texts exceed the 256 pictures allowed below, and they are all on
    // stage in a single frame, so the bound has to hold even while everything is visible.
    for (int i = 0; i < 300; ++i) {
        zen::Label* label = zen::Label::create(std::to_string(i), kFontName, 10);
        // Twenty columns by fifteen rows. The last label, 299, lands at x = 10 + 19 * 23 = 447 and
        // y = 10 + 14 * 20 = 290, still inside the 480 x 320 design.
        label->setPosition(10 + (i % 20) * 23, 10 + (i / 20) * 20);
        scene->addChild(label);
    }
    zen::Director::shared().runWithScene(scene);
    draw();
    // A renderer that kept no text at all would meet the upper bound trivially, so some pictures
    // must be kept.
    EXPECT_GT(renderer->cachedTextCount(), 0u);
    EXPECT_LE(renderer->cachedTextCount(), 256u);
    // The label at this point reads "0", whose middle may be hollow and black, so the area around
    // it is searched as well.
    EXPECT_TRUE(isLit(at(10, 10)) || countPixels(pixelsOf(zen::Rect(0, 0, 20, 20)), isLit) > 0);
}

// A node that clips its subtree the way the clipping sprite does: a rectangle in design points.
class ClipNode : public zen::Node {
  public:
    static ClipNode* create(zen::Rect clip) {
        auto* node = zen::createAutoreleased<ClipNode>();
        node->clip = clip;
        return node;
    }
    // The scissor is state shared through ScreenView, not part of the node. It is set before the
    // subtree is visited and turned off afterwards, so nodes drawn later are not clipped.
    void visit(zen::Renderer& renderer, const zen::Affine& parentToWorld) override {
        zen::ScreenView::shared().setScissorInPoints(clip.minX(), clip.minY(), clip.size.width,
                                                     clip.size.height);
        Node::visit(renderer, parentToWorld);
        zen::ScreenView::shared().disableScissor();
    }
    zen::Rect clip;
};

TEST_P(TextAndClipDrawing, TheScissorInPointsClipsTheSamePixelsAsTheDrawing) {
    struct Case {
        int width, height;
        // The clip is given in points, so this factor must not change the result. It is set in
        // each case, which keeps the 2 of the first from carrying over.
        float contentScale;
    } cases[] = {{960, 640, 2}, {1000, 500, 1}, {480, 320, 1}};
    const zen::Rect clip(100, 50, 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        useFrame(c.width, c.height);
        zen::Director::shared().setContentScaleFactor(c.contentScale);
        ClipNode* node = ClipNode::create(clip);
        node->addChild(zen::ColorLayer::create(zen::Color4(255, 255, 255, 255)));
        show(node);
        // Inside the clip everything is white, just outside it nothing is.
        EXPECT_TRUE(colorNear(at(101, 51), kWhite));
        EXPECT_TRUE(colorNear(at(299, 149), kWhite));
        EXPECT_TRUE(colorNear(at(98, 100), kBlack));
        EXPECT_TRUE(colorNear(at(302, 100), kBlack));
        EXPECT_TRUE(colorNear(at(200, 48), kBlack));
        EXPECT_TRUE(colorNear(at(200, 152), kBlack));
        // The lit pixels are the rectangle the view maps the points to.
        SDL_Rect exact = pixelsOf(clip);
        SDL_Rect wide = pixelsOf(clip, 3);
        // Counting in an area three pixels wider also catches pixels that spill over the edge.
        int litInWide = countPixels(wide, isLit);
        // At 960 x 640 the clip is 400 x 200 = 80000 pixels with an allowance of 604, about one
        // pixel of rounding along one horizontal and one vertical side.
        EXPECT_NEAR(litInWide, exact.w * exact.h, exact.w + exact.h + 4);
    }
}

TEST_P(TextAndClipDrawing, AnEmptyScissorShowsNothingAndTheClipEndsWithTheNode) {
    zen::Scene* scene = zen::Scene::create();
    // A clip of zero size must hide everything and not be taken for the absence of a clip; the
    // white layer would otherwise fill the frame.
    ClipNode* node = ClipNode::create(zen::Rect(100, 100, 0, 0));
    node->addChild(zen::ColorLayer::create(zen::Color4(255, 255, 255, 255)));
    scene->addChild(node);
    // Twenty points square in the bottom-left corner, outside the empty clip, so it appears only
    // if the scissor was turned off.
    zen::ColorLayer* corner = zen::ColorLayer::create(zen::Color4(0, 255, 0, 255), 20, 20);
    scene->addChild(corner);  // drawn after the clip was lifted
    zen::Director::shared().runWithScene(scene);
    draw();
    EXPECT_TRUE(colorNear(at(240, 160), kBlack));
    EXPECT_TRUE(colorNear(at(10, 10), kGreen));
}

// Checks transitions by running the director for a counted number of frames. The transitions last
// one second and a frame 0.02 s, so fifty frames make a whole one and the counts translate
// directly into progress.
class TransitionDrawing : public OffscreenTest {
  protected:
    static zen::Scene* filled(zen::Color4 color) {
        zen::Scene* scene = zen::Scene::create();
        scene->addChild(zen::ColorLayer::create(color));
        return scene;
    }
    // Runs frames of 0.02 s; the director draws each through the platform's renderer.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) zen::Director::shared().mainLoop(0.02f);
    }
};

TEST_P(TransitionDrawing, ACrossFadeMixesBothScenes) {
    zen::Director::shared().runWithScene(filled(zen::Color4(255, 0, 0, 255)));
    zen::Director::shared().replaceScene(
        zen::CrossFadeTransition::create(1.0f, filled(zen::Color4(0, 0, 255, 255))));
    // The replacement takes effect within the loop, so one frame has to pass before the director
    // can report a transition.
    frames(1);
    ASSERT_TRUE(zen::Director::shared().isInTransition());
    frames(25);  // half way
    // One frame shifts the mix by 255 / 50, about 5 levels, so the tolerance of 16 allows for
    // roughly three frames of difference in when the clock starts.
    EXPECT_TRUE(colorNear(at(240, 160), Color3(128, 0, 128), 16));
    // Brings the total to 1 + 25 + 30 = 56 frames, or 1.12 s, safely past the end of the
    // transition.
    frames(30);
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_TRUE(colorNear(at(240, 160), kBlue));
}

TEST_P(TransitionDrawing, AFadeThroughWhiteCoversTheOutgoingSceneFirst) {
    zen::Director::shared().runWithScene(filled(zen::Color4(255, 0, 0, 255)));
    zen::Director::shared().replaceScene(
        zen::FadeColorTransition::create(1.0f, filled(zen::Color4(0, 0, 255, 255)), kWhite));
    frames(13);  // a quarter: half covered
    // White covers the old scene during the first half. Near 0.25 s it is about half opaque, which
    // lifts green and blue from 0 to about 128 while red stays at 255.
    EXPECT_TRUE(colorNear(at(240, 160), Color3(255, 128, 128), 16));
    frames(25);  // three quarters: the incoming scene half uncovered
    // After 38 frames, about 0.76 s, white is half gone again, now over the blue scene, so red and
    // green are at about 128.
    EXPECT_TRUE(colorNear(at(240, 160), Color3(128, 128, 255), 16));
}

TEST_P(TransitionDrawing, ATileFadeClearsTheBottomLeftCornerFirst) {
    zen::Director::shared().runWithScene(filled(zen::Color4(255, 0, 0, 255)));
    zen::Director::shared().replaceScene(
        zen::TileFadeTransition::create(1.0f, filled(zen::Color4(0, 0, 255, 255))));
    // About half way, the tiles near the bottom-left corner must already show the new scene while
    // those at the opposite corner still show the old one.
    frames(26);
    EXPECT_TRUE(colorNear(at(5, 5), kBlue));
    EXPECT_TRUE(colorNear(at(475, 315), kRed));
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextAndClipDrawing, ::testing::Values("software", "sdl"), RendererName);
// Each fixture class forms its own suite, so the transition tests need this second line to be run
// at all.
INSTANTIATE_TEST_SUITE_P(Renderers, TransitionDrawing, ::testing::Values("software", "sdl"), RendererName);

}  // namespace
