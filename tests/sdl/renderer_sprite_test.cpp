// Sprites drawn offscreen land on the right pixels: position, rotation, flip, scale, tint, "hd" pictures,
// rotated sheet frames and bar progress timers.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/layer.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "sdl/offscreen_fixture.h"

namespace {

using zen::Color3;

// Most tests here show one picture whose quarters are red, green, blue and yellow, then sample the
// middle of each quarter. Because the four colours differ, a wrong turn, flip or offset shows up
// as a colour in the wrong place. A test builds its sprite, changes it, passes it to show() and
// reads the frame back; a later change to the same sprite needs another draw() before the pixels
// are read.
class SpriteDrawing : public OffscreenTest {
  protected:
    // A 40 x 40 point sprite of the four-colour picture, centred on (100, 200).
    zen::Sprite* quarterSprite(bool hd = false) {
        // The "hd" picture has twice the pixels at a content scale of 2, so both variants are
        // meant to measure 40 points. They use separate file names because their pixel sizes
        // differ.
        int pixels = hd ? 80 : 40;
        std::string path = writePicture(hd ? "quarters_hd.png" : "quarters.png", pixels, pixels, quarters);
        zen::Texture* texture = zen::Texture::create(path, pixels, pixels, hd ? 2.0f : 1.0f);
        zen::SpriteFrame* frame = zen::SpriteFrame::create(texture, zen::Rect(0, 0, pixels, pixels), false,
                                                           zen::Vec2(), texture->getContentSize());
        zen::Sprite* sprite = zen::Sprite::createWithFrame(frame);
        sprite->setPosition(100, 200);
        return sprite;
    }

    // Colours at the centres of the four quarters of the sprite's untransformed square.
    void expectQuarters(Color3 topLeft, Color3 topRight, Color3 bottomLeft, Color3 bottomRight) {
        // The square spans 80 to 120 by 180 to 220. Samples sit 10 points from its centre, equally
        // far from the outer edge and the colour seams, so small rounding differences between
        // renderers do not matter. With y upwards, 210 is the upper half.
        EXPECT_TRUE(colorNear(at(90, 210), topLeft)) << "top-left";
        EXPECT_TRUE(colorNear(at(110, 210), topRight)) << "top-right";
        EXPECT_TRUE(colorNear(at(90, 190), bottomLeft)) << "bottom-left";
        EXPECT_TRUE(colorNear(at(110, 190), bottomRight)) << "bottom-right";
    }
};

TEST_P(SpriteDrawing, ARedColorLayerFillsTheFrame) {
    show(zen::ColorLayer::create(zen::Color4(255, 0, 0, 255)));
    // The four extreme corner pixels and the centre; a layer one pixel short on one side would
    // leave a corner black.
    const int points[][2] = {{0, 0}, {959, 0}, {0, 639}, {959, 639}, {480, 320}};
    for (auto& p : points) EXPECT_TRUE(colorNear(pixel(p[0], p[1]), kRed)) << p[0] << "," << p[1];
}

TEST_P(SpriteDrawing, ASpriteShowsAtItsPositionAtEveryFrameSize) {
    // The first two sizes keep the 3:2 shape of the design at scales 2 and 1. 1000 x 500 has
    // another shape, so the view's mapping is more than a plain multiplication.
    const int frames[][2] = {{960, 640}, {480, 320}, {1000, 500}};
    for (auto& frame : frames) {
        SCOPED_TRACE(frame[0]);
        useFrame(frame[0], frame[1]);
        show(quarterSprite());
        expectQuarters(kRed, kGreen, kBlue, kYellow);
        // Just outside the square is the black clear colour.
        EXPECT_TRUE(colorNear(at(78, 200), kBlack));
        EXPECT_TRUE(colorNear(at(122, 200), kBlack));
        EXPECT_TRUE(colorNear(at(100, 222), kBlack));
        EXPECT_TRUE(colorNear(at(100, 178), kBlack));
    }
}

TEST_P(SpriteDrawing, TheSquareCoversExactlyItsPixelsAtDoubleScale) {
    show(quarterSprite());
    // Points 80..120 x 180..220 are pixels 160..239 x 200..279 of the 960 x 640 frame.
    EXPECT_TRUE(colorNear(pixel(161, 201), kRed));
    EXPECT_TRUE(colorNear(pixel(238, 278), kYellow));
    EXPECT_TRUE(colorNear(pixel(158, 240), kBlack));
    EXPECT_TRUE(colorNear(pixel(241, 240), kBlack));
    EXPECT_TRUE(colorNear(pixel(200, 198), kBlack));
    EXPECT_TRUE(colorNear(pixel(200, 281), kBlack));
}

TEST_P(SpriteDrawing, TransformsMoveTheQuarters) {
    struct Case {
        const char* name;
        // Applied before the sprite is first shown, so the frame is drawn with the change already
        // in place.
        std::function<void(zen::Sprite*)> change;
        // Colours expected at the fixed sample points, not at the picture's own corners. For a
        // quarter turn clockwise the blue bottom-left moves to the top-left and the red top-left
        // to the top-right. At scale 2 the square spans 60 to 140, so the same points still fall
        // in the same quarters and the colours stay put.
        Color3 topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"rotated a quarter clockwise", [](zen::Sprite* s) { s->setRotation(90); }, kBlue, kRed, kYellow,
         kGreen},
        {"rotated half a turn", [](zen::Sprite* s) { s->setRotation(180); }, kYellow, kBlue, kGreen, kRed},
        {"flipped", [](zen::Sprite* s) { s->setFlipX(true); }, kGreen, kRed, kYellow, kBlue},
        {"mirrored by a negative scale", [](zen::Sprite* s) { s->setScaleY(-1); }, kBlue, kYellow, kRed,
         kGreen},
        {"scaled up", [](zen::Sprite* s) { s->setScale(2); }, kRed, kGreen, kBlue, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case keeps one transform from adding to the next.
        zen::Sprite* sprite = quarterSprite();
        c.change(sprite);
        show(sprite);
        expectQuarters(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
    }
}

TEST_P(SpriteDrawing, ASpriteRotatedByFortyFiveDegreesCutsItsCorners) {
    zen::Sprite* sprite = quarterSprite();
    sprite->setRotation(45);
    show(sprite);
    // The corners of the upright square are now outside the diamond; its tips reach beyond the square.
    EXPECT_TRUE(colorNear(at(82, 218), kBlack));
    EXPECT_TRUE(colorNear(at(118, 182), kBlack));
    EXPECT_TRUE(colorNear(at(100, 226), kRed));    // top tip: the red corner turned up
    EXPECT_TRUE(colorNear(at(126, 200), kGreen));  // right tip
}

TEST_P(SpriteDrawing, OpacityAndColourTintThePicture) {
    zen::Sprite* sprite = quarterSprite();
    // The tint multiplies channel by channel: green keeps its 255, while blue is multiplied by the
    // tint's 0 and turns black.
    sprite->setColor(Color3(255, 255, 0));
    show(sprite);
    EXPECT_TRUE(colorNear(at(110, 210), kGreen));
    EXPECT_TRUE(colorNear(at(90, 190), kBlack));  // blue through a yellow tint
    // White is the neutral tint, so the next frame shows the effect of the opacity alone. The
    // picture has already been drawn once, so this also checks that a later change reaches the
    // screen.
    sprite->setColor(kWhite);
    sprite->setOpacity(128);
    draw();
    // Red 255 * 128 / 255 = 128 over the black clear colour.
    EXPECT_TRUE(colorNear(at(90, 210), Color3(128, 0, 0)));
}

TEST_P(SpriteDrawing, AnHdPictureShowsAtContentScaleTwoPixelForPixel) {
    zen::Director::shared().setContentScaleFactor(2);
    zen::Sprite* sprite = quarterSprite(true);
    // 80 pixels / 2 = 40 points, the size of the plain picture, so the same sample points apply.
    EXPECT_EQ(sprite->getContentSize(), zen::Size(40, 40));
    show(sprite);
    expectQuarters(kRed, kGreen, kBlue, kYellow);
    // The red and green halves meet exactly at point 100 = pixel 200.
    EXPECT_TRUE(colorNear(pixel(199, 220), kRed, 2));
    EXPECT_TRUE(colorNear(pixel(200, 220), kGreen, 2));
}

TEST_P(SpriteDrawing, ARotatedSheetFrameShowsUpright) {
    // A 40 x 20 picture stored turned a quarter clockwise at (10, 5) of a 64 x 64 sheet: the stored
    // rectangle is 20 wide and 40 high, the picture's top edge along its right side.
    std::string path = writePicture("sheet.png", 64, 64, [](float u, float v) {
        // Turns the 0 to 1 picture coordinates into sheet pixels counted from the corner of the
        // stored rectangle.
        float x = u * 64 - 10, y = v * 64 - 5;
        // White is not among the four quarter colours, so a neighbouring sheet pixel that leaks
        // into the sprite can be recognised.
        if (x < 0 || x >= 20 || y < 0 || y >= 40) return kWhite;
        // Undoes the turn: going down the stored rectangle means going right in the picture, and
        // going left means going down. Stored (15, 10) gives 10 / 40 = 0.25 and 1 - 15 / 20 =
        // 0.25, the red top-left quarter.
        return quarters(y / 40, 1 - x / 20);
    });
    zen::Texture* texture = zen::Texture::create(path, 64, 64, 1);
    // The rectangle is given as stored, 20 x 40, but the last argument is the upright size, 40 x
    // 20.
    zen::SpriteFrame* frame =
        zen::SpriteFrame::create(texture, zen::Rect(10, 5, 20, 40), true, zen::Vec2(), zen::Size(40, 20));
    zen::Sprite* sprite = zen::Sprite::createWithFrame(frame);
    ASSERT_EQ(sprite->getContentSize(), zen::Size(40, 20));
    sprite->setPosition(100, 200);
    show(sprite);
    EXPECT_TRUE(colorNear(at(90, 205), kRed));
    EXPECT_TRUE(colorNear(at(110, 205), kGreen));
    EXPECT_TRUE(colorNear(at(90, 195), kBlue));
    EXPECT_TRUE(colorNear(at(110, 195), kYellow));
    EXPECT_TRUE(colorNear(at(100, 212), kBlack));  // nothing of the sheet around the frame shows
}

TEST_P(SpriteDrawing, ABarProgressTimerShowsItsPart) {
    zen::Sprite* bar = quarterSprite();
    zen::ProgressTimer* timer = zen::ProgressTimer::create(bar);
    // The midpoint at x = 0 fixes the bar to its left edge, and the change rate (1, 0) lets it
    // grow sideways only. At 50 percent, 40 * 0.5 = 20 points are shown, from 80 to 100: the red
    // and blue halves, with black to the right.
    timer->setMidpoint(zen::Vec2(0, 0.5f));
    timer->setChangeRate(zen::Vec2(1, 0));
    timer->setPercentage(50);
    timer->setPosition(100, 200);
    show(timer);
    expectQuarters(kRed, kBlack, kBlue, kBlack);
    timer->setPercentage(100);
    draw();
    expectQuarters(kRed, kGreen, kBlue, kYellow);
}

TEST_P(SpriteDrawing, AReleasedTextureLoadsAgainOnTheNextDraw) {
    zen::Sprite* sprite = quarterSprite();
    show(sprite);
    zen::Texture* texture = sprite->getTexture();
    const size_t kept = renderer->cachedPictureCount();
    // Besides checking that the picture was kept, this stops kept - 1 from wrapping around, since
    // the count is unsigned.
    ASSERT_GE(kept, 1u);
    renderer->releaseTexture(texture);
    EXPECT_EQ(renderer->cachedPictureCount(), kept - 1);
    renderer->releaseTexture(texture);  // twice is harmless
    EXPECT_EQ(renderer->cachedPictureCount(), kept - 1);
    // The sprite is still on stage and its texture still alive, so this draw has to load the
    // picture again.
    draw();
    expectQuarters(kRed, kGreen, kBlue, kYellow);
}

TEST_P(SpriteDrawing, ATextureOutlivesItsRenderer) {
    zen::Sprite* sprite = quarterSprite();
    show(sprite);
    zen::Texture* texture = sprite->getTexture();
    // The sprite leaves with the old scene, so without this hold the texture could be destroyed
    // before the second sprite uses it.
    texture->retain();
    useFrame(480, 320);  // the first renderer goes away with the old scene
    zen::Sprite* again = zen::Sprite::createWithFrame(
        zen::SpriteFrame::create(texture, zen::Rect(0, 0, 40, 40), false, zen::Vec2(), zen::Size(40, 40)));
    again->setPosition(100, 200);
    show(again);
    expectQuarters(kRed, kGreen, kBlue, kYellow);
    // Gives back the hold taken above, once the last draw that needs it has been checked.
    texture->release();
}

TEST_P(SpriteDrawing, APictureThatDoesNotDecodeIsReportedOnceAndSkipped) {
    std::string path = scratchPath("broken.png");
    {
        std::ofstream out(path, std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,  0, 13, 'I', 'H',
                                        'D',  'R', 0,   0,   0,    40,   0,    0,    0, 40, 1, 2,  3,   4};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    zen::Texture* texture = zen::Texture::create(path, 40, 40, 1);
    zen::Sprite* sprite = zen::Sprite::createWithFrame(
        zen::SpriteFrame::create(texture, zen::Rect(0, 0, 40, 40), false, zen::Vec2(), zen::Size(40, 40)));
    sprite->setPosition(100, 200);
    zen::clearReportedMissingAssets();
    show(sprite);
    // Draws the same broken texture once more; the list compared below must still have a single
    // entry.
    draw();
    EXPECT_EQ(zen::reportedMissingAssets(), std::vector<std::string>{path});
    // The skipped sprite leaves its place at the clear colour.
    EXPECT_TRUE(colorNear(at(100, 200), kBlack));
}

// Both renderers have to pass the same expectations, so a difference between them shows as a
// failure in one of the two runs.
INSTANTIATE_TEST_SUITE_P(Renderers, SpriteDrawing, ::testing::Values("software", "sdl"), RendererName);

}  // namespace
