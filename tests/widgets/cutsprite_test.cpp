// CutSprite: the scissor rectangle, what stays visible as the sprite rises and sinks, no nesting,
// and real pixels at "hd" content scale and in a stretched window.
#include "common/CutSprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/file_locator.h"
#include "engine/headless/headless_platform.h"
#include "engine/texture.h"
#include "support/case_names.h"
#include "support/temp_resources.h"
#include "widgets/recording_renderer.h"
#include "widgets/widget_fixture.h"

namespace {

// The pop-up picture is 50 x 60 points; its hole is at (240, 160).
const zen::Vec2 kHole(240, 160);
// Half of it, 25 and 30, gives the distance from a sprite's position to its edges in the numbers
// below. It is also the frame's size in points at both content scales of the pixel tests.
const zen::Size kPicture(50, 60);

class CutSpriteTest : public WidgetTest {
  protected:
    // The layer owns the sprite, and the returned pointer is only borrowed. The result is used
    // without a null check, so "pop.png" must already be a known frame. Passing false leaves the
    // cut area at its initial value.
    CutSprite* addSprite(bool setArea = true) {
        CutSprite* sprite = CutSprite::cutSpriteWithSpriteFrameName("pop.png");
        if (setArea) sprite->setCutArea(kHole, sprite->getContentSize());
        sprite->setPosition(kHole);
        layer->addChild(sprite);
        return sprite;
    }
    /// Draws the scene and returns what of the (single) picture is visible.
    zen::Rect visibleNow() {
        zen::Director::shared().drawScene(renderer);
        std::vector<RecordingRenderer::Event> pictures = renderer.pictures();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The empty check below then keeps pictures[0] valid when nothing was
        // drawn.
        EXPECT_EQ(pictures.size(), 1u);
        return pictures.empty() ? zen::Rect() : RecordingRenderer::visible(pictures[0]);
    }

    RecordingRenderer renderer;
};

// The clip is the cut area, 215..265 by 130..190, widened by 100 points on the left and right and
// by 200 above, but not below. That gives x 115..365 and y 130..390, so only the lower edge cuts
// close to the picture. The scissor must be set before the picture and cleared after it, or it
// would also clip later nodes.
TEST_F(CutSpriteTest, ClipsToTheCutAreasLowerEdgeWithRoomAroundAndAbove) {
    CutSprite* sprite = addSprite();
    EXPECT_EQ(sprite->getCutPoint(), kHole);
    EXPECT_EQ(sprite->getCutSize(), kPicture);
    zen::Director::shared().drawScene(renderer);
    ASSERT_EQ(renderer.events.size(), 3u);
    EXPECT_EQ(renderer.events[0].kind, RecordingRenderer::Event::SCISSOR);
    const zen::Rect clip = renderer.events[0].rect;
    EXPECT_FLOAT_EQ(clip.minX(), 240 - 25 - 100);
    EXPECT_FLOAT_EQ(clip.minY(), 160 - 30);
    EXPECT_FLOAT_EQ(clip.size.width, 50 + 200);
    EXPECT_FLOAT_EQ(clip.size.height, 60 + 200);
    EXPECT_EQ(renderer.events[1].kind, RecordingRenderer::Event::PICTURE);
    EXPECT_EQ(renderer.events[2].kind, RecordingRenderer::Event::CLEAR_SCISSOR);
    EXPECT_FALSE(renderer.scissorOn);
}

// With cut point (0, 0) and an empty size, only the added room is left: x -100..100 and y 0..200.
// An unset area therefore still clips, and does not mean unclipped drawing.
TEST_F(CutSpriteTest, UnsetCutAreaShowsOnlyTheBoxAroundTheOrigin) {
    CutSprite* sprite = addSprite(false);
    EXPECT_EQ(sprite->getCutSize(), zen::Size());
    zen::Director::shared().drawScene(renderer);
    EXPECT_FLOAT_EQ(renderer.events[0].rect.minX(), -100);
    EXPECT_FLOAT_EQ(renderer.events[0].rect.minY(), 0);
    EXPECT_FLOAT_EQ(renderer.events[0].rect.maxX(), 100);
    EXPECT_FLOAT_EQ(renderer.events[0].rect.maxY(), 200);
    // Placed across that box's corner, only the part inside it shows.
    sprite->setPosition(100, 0);
    const zen::Rect shown = visibleNow();
    EXPECT_FLOAT_EQ(shown.minX(), 75);
    EXPECT_FLOAT_EQ(shown.maxX(), 100);
    EXPECT_FLOAT_EQ(shown.minY(), 0);
    EXPECT_FLOAT_EQ(shown.maxY(), 30);
}

// The cut area stays where it was set while the sprite moves. At offset -30 the picture covers y
// 100..160 and the edge at 130 leaves 30 points. At -60 its top only touches 130, which counts as
// nothing visible. At 150 it covers 280..340, still below the clip's top at 390.
TEST_F(CutSpriteTest, VisiblePartAsTheSpriteRisesAndSinks) {
    struct Case {
        const char* name;
        float offsetY;        // from the cut point
        float visibleHeight;  // of the 60-point picture
    };
    CutSprite* sprite = addSprite();
    for (const Case& c :
         {Case{"in the hole", -60, 0}, Case{"half out", -30, 30}, Case{"at the cut point", 0, 60},
          Case{"150 higher", 150, 60}, Case{"sunk deeper", -100, 0}}) {
        SCOPED_TRACE(c.name);
        sprite->setPosition(kHole.x, kHole.y + c.offsetY);
        const zen::Rect shown = visibleNow();
        EXPECT_FLOAT_EQ(shown.size.height, c.visibleHeight);
        if (c.visibleHeight > 0) {
            // The lower visible edge is the higher of the cut line and the picture's own bottom:
            // 130 for offset -30, but 280 for offset 150.
            EXPECT_FLOAT_EQ(shown.minY(), std::max(130.0f, kHole.y + c.offsetY - 30));
        }
    }
}

// The inner sprite is drawn as a child between the outer one's scissor and its clear. Its clear is
// followed by the outer clear with no new scissor, so the outer rectangle is not put back once the
// inner sprite is done.
TEST_F(CutSpriteTest, ClippingDoesNotNest) {
    CutSprite* outer = addSprite();
    CutSprite* inner = CutSprite::cutSpriteWithSpriteFrameName("pop.png");
    // A 10-point-wide area around x 0 starts its clip at 0 - 5 - 100 = -105, which cannot be
    // confused with the outer clip's left edge at 115.
    inner->setCutArea(zen::Vec2(0, 0), zen::Size(10, 10));
    outer->addChild(inner);
    zen::Director::shared().drawScene(renderer);
    using E = RecordingRenderer::Event;
    ASSERT_EQ(renderer.events.size(), 6u);
    const E::Kind expected[] = {E::SCISSOR, E::PICTURE,       E::SCISSOR,
                                E::PICTURE, E::CLEAR_SCISSOR, E::CLEAR_SCISSOR};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(renderer.events[i].kind, expected[i]) << i;
    // The inner one draws under its own rectangle, not the outer one's.
    EXPECT_FLOAT_EQ(renderer.events[3].clip.minX(), -105);
    EXPECT_FALSE(renderer.scissorOn);
}

// Even the clear must be absent: an invisible sprite leaves the renderer's scissor state
// untouched.
TEST_F(CutSpriteTest, InvisibleDrawsNothingAndSetsNoClip) {
    CutSprite* sprite = addSprite();
    sprite->setVisible(false);
    zen::Director::shared().drawScene(renderer);
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(CutSpriteTest, MissingFrameGivesNoSprite) {
    EXPECT_EQ(CutSprite::cutSpriteWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(CutSpriteTest, DumpShowsTheClip) {
    addSprite();
    std::vector<Json::Value> found = findInDump(dump()["scene"], "CutSprite");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0]["clip"][1].asFloat(), 130);
    EXPECT_EQ(found[0]["frame"].asString(), "pop.png");
}

// Real drawing: a white picture in a hole on black, drawn offscreen and read back pixel by pixel.
struct WindowCase {
    const char* name;
    zen::Size frame;
    bool hd;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class CutSpritePixelTest : public EngineHarness, public ::testing::WithParamInterface<WindowCase> {
  protected:
    // The constructor runs before SetUp, so the window size is in place when the harness starts
    // up.
    CutSpritePixelTest() { frameSize = GetParam().frame; }

    void SetUp() override {
        EngineHarness::SetUp();
        writeWhitePng(files.pathOf("cut.png"), 50, 60);
        writeWhitePng(files.pathOf("hd/cut.png"), 100, 120);
        zen::FileLocator::shared().setResourceRoot(files.root);
        // The search directory and scale must be set before the texture is loaded. The same name
        // "cut.png" then finds the 100 x 120 picture, and the point scale of 2 checked below shows
        // that the larger file was taken.
        if (GetParam().hd) {
            zen::FileLocator::shared().setSearchDirectory("hd");
            zen::Director::shared().setContentScaleFactor(2);
        }
        zen::Texture* texture = zen::TextureCache::shared().load("cut.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_FLOAT_EQ(texture->getPointScale(), GetParam().hd ? 2 : 1);
        // The rectangle is in pixels and the last size in points: 100 x 120 pixels at hd and 50 x
        // 60 otherwise, both shown as 50 x 60 points. The probe points can thus be the same for
        // each window.
        zen::FrameCache::shared().addFrame(
            zen::SpriteFrame::create(texture,
                                     zen::Rect(0, 0, texture->getPixelWidth(), texture->getPixelHeight()),
                                     false, zen::Vec2(), kPicture),
            "cut.png");
        zen::Scene* scene = zen::Scene::create();
        sprite = CutSprite::cutSpriteWithSpriteFrameName("cut.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setCutArea(kHole, kPicture);
        scene->addChild(sprite);
        zen::Director::shared().runWithScene(scene);
    }
    // A failed assertion here leaves only this helper, not SetUp, which goes on to the next
    // statement.
    static void writeWhitePng(const std::string& path, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
    }

    /// Brightness (0..255) of the screenshot at a design point.
    int brightnessAt(SDL_Surface* shot, zen::Vec2 design) const {
        const zen::ScreenView& view = zen::ScreenView::shared();
        const int px = static_cast<int>(design.x * view.getScaleX());
        // Design y counts up from the bottom while image rows count down from the top. With scale
        // 1 and a height of 320, y 155 reads row 165. Points must lie inside the picture: y 0
        // would give the row after the last.
        const int py = static_cast<int>(view.getFrameSize().height - design.y * view.getScaleY());
        const auto* pixels = static_cast<const uint8_t*>(shot->pixels);
        // Rows are pitch bytes apart and pixels four bytes. The first byte is red, which is enough
        // to tell white from black.
        return pixels[py * shot->pitch + px * 4];
    }
    // The conversion gives brightnessAt its four-byte pixels whatever format the PNG loads as. The
    // caller frees the returned surface, and gets null if loading fails.
    SDL_Surface* screenshot() {
        const std::string path = files.pathOf("shot.png");
        EXPECT_TRUE(platform().saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    TempResources files;
    CutSprite* sprite = nullptr;
};

TEST_P(CutSpritePixelTest, NothingShowsBelowTheCutLine) {
    // Half sunk: the picture covers y 100..160, the cut line is at y 130.
    sprite->setPosition(kHole.x, kHole.y - 30);
    SDL_Surface* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, static_cast<int>(GetParam().frame.width));
    struct Probe {
        zen::Vec2 point;
        bool lit;
    };
    // The picture spans x 215..265. The probes at y 133 and 127 lie 3 points on either side of the
    // cut line, so rounding to pixels does not decide them. The one at x 200 is inside the clip
    // but beside the picture, and shows that the background stays dark.
    for (const Probe& p : {Probe{zen::Vec2(240, 155), true}, Probe{zen::Vec2(240, 133), true},
                           Probe{zen::Vec2(240, 127), false}, Probe{zen::Vec2(240, 105), false},
                           Probe{zen::Vec2(220, 145), true}, Probe{zen::Vec2(200, 145), false}}) {
        EXPECT_EQ(brightnessAt(shot, p.point) > 128, p.lit) << p.point.x << "," << p.point.y;
    }
    SDL_FreeSurface(shot);

    // Risen 150 points above the hole it is drawn whole.
    sprite->setPosition(kHole.x, kHole.y + 150);
    shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(brightnessAt(shot, zen::Vec2(240, 312)), 128);
    EXPECT_GT(brightnessAt(shot, zen::Vec2(240, 283)), 128);
    SDL_FreeSurface(shot);
}

// The 960 x 640 window keeps the 3:2 shape of 480 x 320, while 800 x 480 and 1280 x 600 do not.
// Both shapes run with and without hd, so stretching and content scale are tested separately and
// together.
INSTANTIATE_TEST_SUITE_P(Windows, CutSpritePixelTest,
                         ::testing::Values(WindowCase{"standard", zen::Size(480, 320), false},
                                           WindowCase{"hd", zen::Size(960, 640), true},
                                           WindowCase{"stretched", zen::Size(800, 480), false},
                                           WindowCase{"stretched_hd", zen::Size(1280, 600), true}),
                         CaseName());

}  // namespace
