// What the renderers keep: a picture per texture and renderer, dropped when its texture goes or when
// the scenes that drew it have left the stage; and a frame whose opaque background skips the clear
// still shows the clear colour wherever the background does not reach.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/host/host_session.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "sdl/offscreen_fixture.h"

namespace {

// Tests run the scene through one or more renderers, then compare two things: how many pictures a
// renderer still holds and what colour particular pixels have. Coordinates come in two kinds. at()
// takes design points with y upwards, while pixel() and readPixel() take frame pixels with y
// downwards, so point (100, 200) of the 480 x 320 design is pixel (200, 240) of a 960 x 640 frame.
class KeptPictures : public OffscreenTest {
  protected:
    // A sprite of a `width` x `height` picture in one colour, centred on (x, y) at one pixel per point.
    zen::Sprite* plainSprite(const std::string& name, zen::Color3 color, int width = 40, int height = 40,
                             float x = 100, float y = 200) {
        const std::string path = writePicture(name, width, height, [color](float, float) { return color; });
        zen::Texture* texture = zen::Texture::create(path, width, height, 1);
        // The frame covers the whole texture, unrotated and without a trimming offset, so the
        // sprite's edges are exactly the picture's edges. The background tests depend on this when
        // they name single rows and columns.
        zen::Sprite* sprite = zen::Sprite::createWithFrame(zen::SpriteFrame::create(
            texture, zen::Rect(0, 0, width, height), false, zen::Vec2(), texture->getContentSize()));
        sprite->setPosition(x, y);
        return sprite;
    }
    static zen::Scene* sceneWith(zen::Node* node) {
        zen::Scene* scene = zen::Scene::create();
        scene->addChild(node);
        return scene;
    }
};

TEST_P(KeptPictures, TwoRenderersDrawingInTurnKeepOnePictureEach) {
    show(plainSprite("turns.png", kRed));
    auto other = zen::sdl::SdlRenderer::createOffscreen(960, 640);
    // Three rounds make each renderer come back to the texture after the other one has used it. A
    // count that stays at one shows that a repeated draw finds the existing picture instead of
    // adding another.
    for (int i = 0; i < 3; ++i) {
        zen::Director::shared().drawScene(*other);
        draw();
    }
    EXPECT_EQ(renderer->cachedPictureCount(), 1u);
    EXPECT_EQ(other->cachedPictureCount(), 1u);
    EXPECT_TRUE(colorNear(at(100, 200), kRed));
    // The second renderer is read directly, so the point is converted by hand: x is 100 * 2 = 200,
    // y is (320 - 200) * 2 = 240.
    EXPECT_TRUE(colorNear(other->readPixel(200, 240), kRed));
}

TEST_P(KeptPictures, ATextureThatGoesLeavesNoPictureInAnyRenderer) {
    show(plainSprite("goes.png", kGreen));
    auto other = zen::sdl::SdlRenderer::createOffscreen(480, 320);
    // This draw gives the second renderer a picture of its own; without it the zero expected from
    // it below would prove nothing.
    zen::Director::shared().drawScene(*other);
    // Neither draws now: the texture still reaches both when it goes.
    platform.drawing = nullptr;
    // Resetting the director lets go of the running scene, and with it the sprite and the last
    // hold on the texture.
    zen::Director::shared().reset();
    EXPECT_EQ(renderer->cachedPictureCount(), 0u);
    EXPECT_EQ(other->cachedPictureCount(), 0u);
}

TEST_P(KeptPictures, PicturesOfASceneThatLeftGoOnceTheNextSceneHasDrawn) {
    const struct {
        bool release;
        // With release on, the picture of the second scene is left alone (1); with it off, the
        // picture of the first scene stays beside it (2).
        size_t keptAfterwards;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        // Each case begins with a new renderer, so pictures from the case before are not counted.
        // The release setting belongs to the renderer and therefore has to follow this call.
        useFrame(960, 640);
        renderer->setReleaseUnseenPictures(c.release);
        zen::Sprite* first = plainSprite("first.png", kRed);
        zen::Texture* kept = first->getTexture();
        kept->retain();  // the texture stays: only the stage decides
        show(first);
        zen::Director::shared().replaceScene(sceneWith(plainSprite("second.png", kBlue)));
        zen::Director::shared().mainLoop(0.02f);
        // One loop is enough to bring the new scene to the screen, as the soft-edge test further
        // down relies on. The second leaves room for the old picture to go after that draw.
        zen::Director::shared().mainLoop(0.02f);
        EXPECT_EQ(renderer->cachedPictureCount(), c.keptAfterwards);
        EXPECT_TRUE(colorNear(at(100, 200), kBlue));
        // Balances the retain above, and only after the count was read: a texture that died
        // earlier would take its picture along and hide what the stage decided.
        kept->release();
    }
}

TEST_P(KeptPictures, AnOpaqueBackgroundMovedOffTheEdgeUncoversTheClearColour) {
    useFrame(480, 320);
    // At 480 x 320 a point is one pixel, so this sprite, centred on (240, 160), spans columns 0 to
    // 479 and rows 0 to 319 with nothing to spare.
    zen::Sprite* background = plainSprite("background.png", kRed, 480, 320, 240, 160);
    show(background);
    EXPECT_TRUE(colorNear(pixel(0, 0), kRed));
    EXPECT_TRUE(colorNear(pixel(479, 319), kRed));
    // One point to the right, the sprite begins at column 1. Column 0 was red in the previous
    // frame, so it turns black only if this frame was cleared.
    background->setPosition(241, 160);
    draw();
    EXPECT_TRUE(colorNear(pixel(0, 0), kBlack));
    EXPECT_TRUE(colorNear(pixel(0, 319), kBlack));
    EXPECT_TRUE(colorNear(pixel(1, 0), kRed));
    // Half transparent over the whole frame: the clear is still under it.
    background->setPosition(240, 160);
    background->setOpacity(128);
    draw();
    // Red at opacity 128 over black gives 255 * 128 / 255 = 128.
    EXPECT_TRUE(colorNear(pixel(0, 0), zen::Color3(128, 0, 0)));
}

TEST_P(KeptPictures, RowsTwoStackedBackgroundsStopCoveringAreCleared) {
    useFrame(480, 320);
    // Centred on y = 240 and 160 high, this strip spans points 160 to 320, which are rows 0 to
    // 159; the blue one takes rows 160 to 319. Neither covers the frame alone, but together they
    // leave no gap.
    zen::Sprite* top = plainSprite("top_strip.png", kRed, 480, 160, 240, 240);
    zen::Sprite* bottom = plainSprite("bottom_strip.png", kBlue, 480, 160, 240, 80);
    zen::Scene* scene = sceneWith(top);
    scene->addChild(bottom);
    zen::Director::shared().runWithScene(scene);
    draw();
    // Rows 159 and 160 lie on either side of the seam, so a gap or an overlap of one row would
    // show here.
    EXPECT_TRUE(colorNear(pixel(0, 159), kRed));
    EXPECT_TRUE(colorNear(pixel(479, 160), kBlue));
    // The blue strip now spans points -10 to 150, so it starts at row 170 instead of 160.
    bottom->setPosition(240, 70);  // ten rows below the red strip uncovered
    draw();
    // First, middle and last of the uncovered rows. They were blue in the frame before, so black
    // means they were cleared again.
    for (int y : {160, 165, 169}) EXPECT_TRUE(colorNear(pixel(200, y), kBlack)) << y;
    EXPECT_TRUE(colorNear(pixel(200, 170), kBlue));
    EXPECT_TRUE(colorNear(pixel(200, 159), kRed));
}

TEST_P(KeptPictures, ABackgroundWithAClearTopEdgeLeavesTheClearColourThere) {
    useFrame(480, 320);
    // Red, the ten top rows clear.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 320, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 320; ++y) {
        // Rows are found through the pitch, which counts bytes and may include padding; that is
        // why the offset is added to a byte pointer before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // The clear rows keep red in their colour channels and differ in alpha only, so a renderer
        // that ignored alpha would show red there.
        for (int x = 0; x < 480; ++x) row[x] = SDL_MapRGBA(surface->format, 255, 0, 0, y < 10 ? 0 : 255);
    }
    const std::string path = scratchPath("soft_edge.png");
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    // A green scene fills the frame first, so the ten top rows would stay green if the next scene
    // were drawn without a clear.
    show(plainSprite("all_green.png", kGreen, 480, 320, 240, 160));
    EXPECT_TRUE(colorNear(pixel(100, 5), kGreen));
    zen::Texture* texture = zen::Texture::create(path, 480, 320, 1);
    zen::Sprite* soft = zen::Sprite::createWithFrame(zen::SpriteFrame::create(
        texture, zen::Rect(0, 0, 480, 320), false, zen::Vec2(), zen::Size(480, 320)));
    soft->setPosition(240, 160);
    zen::Director::shared().replaceScene(sceneWith(soft));
    zen::Director::shared().mainLoop(0.02f);
    // Rows 0 and 9 are the first and last clear rows, and row 10 below is the first opaque one, so
    // the edge is pinned to the exact row.
    for (int y : {0, 5, 9}) EXPECT_TRUE(colorNear(pixel(100, y), kBlack)) << y;
    for (int y : {10, 160, 319}) EXPECT_TRUE(colorNear(pixel(100, y), kRed)) << y;
}

TEST_P(KeptPictures, ANewSceneWithSeveralPicturesDrawsThemAllAndReportsABrokenOneOnce) {
    const std::string broken = scratchPath("broken_among_many.png");
    {
        // The inner scope closes the stream, so the bytes are on disk before a renderer tries to
        // load the picture.
        std::ofstream out(broken, std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,  0, 13, 'I', 'H',
                                        'D',  'R', 0,   0,   0,    40,   0,    0,    0, 40, 1, 2,  3,   4};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    zen::Scene* scene = zen::Scene::create();
    scene->addChild(plainSprite("many_red.png", kRed, 40, 40, 100, 200));
    scene->addChild(plainSprite("many_green.png", kGreen, 40, 40, 200, 200));
    scene->addChild(plainSprite("many_blue.png", kBlue, 40, 40, 300, 200));
    // The size is handed in rather than read from the file, so the undecodable picture still gets
    // a sprite with a place on the stage.
    zen::Sprite* bad = zen::Sprite::createWithFrame(
        zen::SpriteFrame::create(zen::Texture::create(broken, 40, 40, 1), zen::Rect(0, 0, 40, 40), false,
                                 zen::Vec2(), zen::Size(40, 40)));
    bad->setPosition(400, 200);
    scene->addChild(bad);
    // The list outlives a single test, so it is emptied before the scene runs; otherwise earlier
    // reports would break the exact comparison at the end.
    zen::clearReportedMissingAssets();
    zen::Director::shared().runWithScene(scene);
    draw();
    // The second draw meets the broken picture again and must not report it a second time.
    draw();
    EXPECT_TRUE(colorNear(at(100, 200), kRed));
    EXPECT_TRUE(colorNear(at(200, 200), kGreen));
    EXPECT_TRUE(colorNear(at(300, 200), kBlue));
    EXPECT_TRUE(colorNear(at(400, 200), kBlack));
    // Comparing the whole list checks that the broken path appears exactly once and that the three
    // good pictures are not reported.
    EXPECT_EQ(zen::reportedMissingAssets(), std::vector<std::string>{broken});
}

// Runs each test of the suite once per renderer name; RendererName forms the suffix that tells the
// two runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Renderers, KeptPictures, ::testing::Values("software", "sdl"), RendererName);

// This test does not use the offscreen fixture. It sets up its own backend and platform, so it
// also has to put the shared state back itself.
TEST(HeadlessDrawing, OnlyTheFramesWrittenAsScreenshotsAreDrawn) {
    zen::ScreenView::shared().setFrameSize(zen::Size(480, 320));
    zen::HeadlessBackend backend;
    zen::setPlatform(&backend.getPlatform());
    zen::Director::shared().reset();
    ASSERT_TRUE(backend.getHeadlessPlatform().enableDrawing());
    zen::Scene* scene = zen::Scene::create();
    scene->addChild(zen::ColorLayer::create(zen::Color4(0, 0, 255, 255)));
    zen::Director::shared().runWithScene(scene);
    zen::HostSession session(backend);
    // Twenty steps advance the game while the frame counter stays at zero; the single frame
    // counted later comes from writing the screenshot.
    for (int i = 0; i < 20; ++i) session.step();
    zen::sdl::SdlRenderer* offscreen = backend.getHeadlessPlatform().getOffscreenRenderer();
    EXPECT_EQ(offscreen->getFramesDrawn(), 0u);
    EXPECT_TRUE(session.writeScreenshot(scratchPath("only_written.png")));
    EXPECT_EQ(offscreen->getFramesDrawn(), 1u);
    EXPECT_TRUE(colorNear(offscreen->readPixel(10, 10), kBlue));
    // The scene goes while the platform is still set, and the platform pointer is cleared before
    // the local backend it points into is destroyed.
    zen::Director::shared().reset();
    zen::setPlatform(nullptr);
    // Puts back the 960 x 640 frame that tests without a useFrame call of their own expect.
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
}

}  // namespace
