// The software renderer's pixel arithmetic: blending, runs of any length and direction, and samples
// that never leave a sheet frame's rectangle.
#include "engine/render/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using zen::sdl::PixelPoint;
using zen::sdl::PixelRect;
using zen::sdl::Raster;
using zen::sdl::RasterPicture;

struct Frame {
    explicit Frame(int w, int h, uint32_t fill = 0xff000000u) : pixels(static_cast<size_t>(w) * h, fill) {
        raster = {pixels.data(), w, h, w};
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * raster.width + x]; }
    std::vector<uint32_t> pixels;
    Raster raster;
};

// An upright quad from (x0, y0) to (x1, y1) in pixels, in the corner order the renderer uses.
void upright(float x0, float y0, float x1, float y1, PixelPoint out[4]) {
    out[0] = {x0, y1}, out[1] = {x1, y1}, out[2] = {x1, y0}, out[3] = {x0, y0};
}

TEST(Raster, TranslucentFillsBlendExactly) {
    struct Case {
        uint32_t under;
        zen::Color4 color;
        uint32_t expected;
    } cases[] = {{0xffffffffu, zen::Color4(0, 0, 0, 128), 0xff7f7f7fu},
                 {0xff000000u, zen::Color4(255, 255, 255, 128), 0xff808080u},
                 {0xff204060u, zen::Color4(10, 20, 30, 255), 0xff0a141eu},
                 {0xff204060u, zen::Color4(255, 0, 0, 0), 0xff204060u}};
    for (const Case& c : cases) {
        // Widths around the four-pixel steps of the vector code.
        for (int width : {1, 3, 4, 5, 8, 13}) {
            Frame frame(16, 2, c.under);
            PixelPoint quad[4];
            upright(0, 0, static_cast<float>(width), 1, quad);
            zen::sdl::fillQuad(frame.raster, quad, c.color, {0, 0, 16, 2});
            for (int x = 0; x < width; ++x) EXPECT_EQ(frame.at(x, 0), c.expected) << width << " at " << x;
            EXPECT_EQ(frame.at(width, 0), c.under) << width;
            EXPECT_EQ(frame.at(0, 1), c.under) << width;
        }
    }
}

TEST(Raster, PictureRunsBlendTheSameForwardsBackwardsAndTinted) {
    RasterPicture picture;
    picture.width = 11;
    picture.height = 1;
    // Clear, half-covered and opaque texels (premultiplied).
    const uint32_t texels[11] = {0,           0x80800000u, 0xff00ff00u, 0xff0000ffu, 0x40404040u, 0,
                                 0xffffffffu, 0x80008000u, 0,           0x01010101u, 0xff123456u};
    picture.pixels.assign(texels, texels + 11);
    const PixelPoint forward[4] = {{0, 1}, {11, 1}, {11, 0}, {0, 0}};
    const PixelPoint backward[4] = {{11, 1}, {0, 1}, {0, 0}, {11, 0}};
    PixelPoint quad[4];
    upright(0, 0, 11, 1, quad);
    Frame ahead(11, 1, 0xff336699u), mirrored(11, 1, 0xff336699u);
    zen::sdl::drawPictureQuad(ahead.raster, picture, quad, forward, zen::Color4(255, 255, 255, 255), false,
                              {0, 0, 11, 1});
    zen::sdl::drawPictureQuad(mirrored.raster, picture, quad, backward, zen::Color4(255, 255, 255, 255),
                              false, {0, 0, 11, 1});
    for (int x = 0; x < 11; ++x) EXPECT_EQ(ahead.at(x, 0), mirrored.at(10 - x, 0)) << x;
    EXPECT_EQ(ahead.at(0, 0), 0xff336699u);  // clear texel leaves the frame
    EXPECT_EQ(ahead.at(2, 0), 0xff00ff00u);  // opaque texel replaces it
    EXPECT_EQ(ahead.at(1, 0), 0xff99334cu);  // half red over the blue-grey

    Frame tinted(11, 1, 0xff000000u);
    zen::sdl::drawPictureQuad(tinted.raster, picture, quad, forward, zen::Color4(255, 0, 0, 128), false,
                              {0, 0, 11, 1});
    EXPECT_EQ(tinted.at(6, 0), 0xff800000u);  // white at half opacity through a red tint
    EXPECT_EQ(tinted.at(2, 0), 0xff000000u);  // green through red is nothing
}

TEST(Raster, SamplesStayInsideTheFramesRectangle) {
    // A 4 x 4 red frame at (2, 2) of an 8 x 8 green sheet: scaled, turned and smooth, no green shows.
    RasterPicture sheet;
    sheet.width = sheet.height = 8;
    sheet.pixels.assign(64, 0xff00ff00u);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) sheet.pixels[y * 8 + x] = 0xffff0000u;
    const PixelPoint texels[4] = {{2, 6}, {6, 6}, {6, 2}, {2, 2}};
    const PixelPoint turned[4] = {{20, 60}, {50, 45}, {35, 15}, {5, 30}};
    PixelPoint scaled[4];
    upright(3.3f, 4.7f, 40.9f, 33.1f, scaled);
    for (const PixelPoint* quad :
         {static_cast<const PixelPoint*>(turned), static_cast<const PixelPoint*>(scaled)}) {
        Frame frame(64, 64);
        zen::sdl::drawPictureQuad(frame.raster, sheet, quad, texels, zen::Color4(255, 255, 255, 255), true,
                                  {0, 0, 64, 64});
        int red = 0;
        for (uint32_t p : frame.pixels) {
            EXPECT_EQ(p & 0x0000ff00u, 0u) << std::hex << p;
            if (p == 0xffff0000u) ++red;
        }
        EXPECT_GT(red, 500);
    }
}

TEST(Raster, ScaledPicturesSampleBilinearlyInEveryDirection) {
    // A ramp (red grows 16 per texel along u, green 32 per texel along v): a bilinear sample at (u, v)
    // is exactly red 16 u and green 32 v, with u and v held inside the picture's texel centres.
    RasterPicture ramp;
    ramp.width = 16;
    ramp.height = 8;
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 16; ++u)
            ramp.pixels.push_back(0xff000000u | uint32_t(u * 16) << 16 | uint32_t(v * 32) << 8);
    const struct {
        const char* name;
        float width, height;
        bool mirrored;
    } cases[] = {{"enlarged", 41, 19, false},
                 {"shrunk", 9, 5, false},
                 {"enlarged, mirrored", 37, 23, true},
                 {"barely scaled", 17, 8, false},
                 {"shrunk, mirrored", 11, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPoint quad[4];
        upright(0, 0, c.width, c.height, quad);
        PixelPoint texels[4] = {{0, 8}, {16, 8}, {16, 0}, {0, 0}};
        if (c.mirrored) std::swap(texels[0], texels[1]), std::swap(texels[2], texels[3]);
        Frame frame(48, 24);
        ASSERT_TRUE(zen::sdl::drawPictureQuad(frame.raster, ramp, quad, texels,
                                              zen::Color4(255, 255, 255, 255), true, {0, 0, 48, 24}));
        for (int y = 0; y < static_cast<int>(c.height); ++y)
            for (int x = 0; x < static_cast<int>(c.width); ++x) {
                float u = (x + 0.5f) * 16 / c.width - 0.5f, v = (y + 0.5f) * 8 / c.height - 0.5f;
                if (c.mirrored) u = 15 - u;
                u = std::min(std::max(u, 0.0f), 15.0f), v = std::min(std::max(v, 0.0f), 7.0f);
                const uint32_t p = frame.at(x, y);
                EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 16 * u, 2.5) << x << "," << y;
                EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 32 * v, 2.5) << x << "," << y;
            }
        EXPECT_EQ(frame.at(47, 23), 0xff000000u);
    }
}

TEST(Raster, TurnedPicturesSampleBilinearly) {
    // The ramp of 48 x 24 texels (red 5 per texel along u, green 10 per texel along v) turned, scaled
    // and mirrored: every drawn pixel shows the bilinear sample of where its centre falls, held
    // inside the texel centres; translucent and tinted ones too.
    RasterPicture ramp;
    ramp.width = 48;
    ramp.height = 24;
    for (int v = 0; v < 24; ++v)
        for (int u = 0; u < 48; ++u)
            ramp.pixels.push_back(0xff000000u | uint32_t(u * 5) << 16 | uint32_t(v * 10) << 8);
    const struct {
        const char* name;
        float degrees, scale;
        bool mirrored;
        uint8_t alpha;
    } cases[] = {{"25 degrees", 25, 1, false, 255},
                 {"enlarged, 140 degrees", 140, 1.7f, false, 255},
                 {"shrunk, -60 degrees", -60, 0.6f, false, 255},
                 {"mirrored, 200 degrees", 200, 1.2f, true, 255},
                 {"translucent, 33 degrees", 33, 1.1f, false, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float radians = c.degrees * 3.14159265f / 180, cs = std::cos(radians) * c.scale,
                    sn = std::sin(radians) * c.scale;
        // Texel (u, v) lands on (64 + cs (u - 24) - sn (v - 12), 64 + sn (u - 24) + cs (v - 12)).
        auto place = [&](float u, float v) {
            return PixelPoint{64 + cs * (u - 24) - sn * (v - 12), 64 + sn * (u - 24) + cs * (v - 12)};
        };
        PixelPoint texels[4] = {{0, 24}, {48, 24}, {48, 0}, {0, 0}};
        if (c.mirrored) std::swap(texels[0], texels[1]), std::swap(texels[2], texels[3]);
        PixelPoint quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = place(texels[i].x, texels[i].y);
        if (c.mirrored)  // the texels swapped ends: the quad is that of the unmirrored picture
            for (int i = 0; i < 4; ++i) quad[i] = place(48 - texels[i].x, texels[i].y);
        Frame frame(128, 128);
        ASSERT_TRUE(zen::sdl::drawPictureQuad(frame.raster, ramp, quad, texels,
                                              zen::Color4(255, 255, 255, c.alpha), true, {0, 0, 128, 128}));
        int drawn = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Where the pixel's centre falls on the picture (the inverse of `place`).
                const float dx = x + 0.5f - 64, dy = y + 0.5f - 64, det = cs * cs + sn * sn;
                float u = 24 + (cs * dx + sn * dy) / det, v = 12 + (-sn * dx + cs * dy) / det;
                const uint32_t p = frame.at(x, y);
                if (u < 0.05f || u > 47.95f || v < 0.05f || v > 23.95f) {
                    // Near the edge a pixel may or may not be drawn; well outside, none is.
                    const bool outside = u < -0.05f || u > 48.05f || v < -0.05f || v > 24.05f;
                    EXPECT_TRUE(!outside || p == 0xff000000u) << x << "," << y << ": " << std::hex << p;
                    continue;
                }
                ++drawn;
                if (c.mirrored) u = 48 - u;
                u = std::min(std::max(u - 0.5f, 0.0f), 47.0f), v = std::min(std::max(v - 0.5f, 0.0f), 23.0f);
                const float opacity = c.alpha / 255.0f;
                EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 5 * u * opacity, 2.5) << x << "," << y;
                EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 10 * v * opacity, 2.5) << x << "," << y;
            }
        EXPECT_GT(drawn, 300);
    }
}

TEST(Raster, DegenerateQuadsDrawNothing) {
    RasterPicture picture;
    picture.width = picture.height = 4;
    picture.pixels.assign(16, 0xffffffffu);
    const PixelPoint texels[4] = {{0, 4}, {4, 4}, {4, 0}, {0, 0}};
    const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
    const PixelPoint flat[4] = {{5, 5}, {9, 5}, {9, 5}, {5, 5}};
    const PixelPoint speck[4] = {{5, 5.0001f}, {5.0001f, 5.0001f}, {5.0001f, 5}, {5, 5}};
    const PixelPoint broken[4] = {{nan, 5}, {9, nan}, {9, 1}, {5, 1}};
    const PixelPoint vast[4] = {{-huge, huge}, {huge, huge}, {huge, -huge}, {-huge, -huge}};
    for (const PixelPoint* quad : {flat, speck, broken}) {
        Frame frame(16, 16);
        zen::sdl::drawPictureQuad(frame.raster, picture, quad, texels, zen::Color4(255, 255, 255, 255), true,
                                  {0, 0, 16, 16});
        zen::sdl::fillQuad(frame.raster, quad, zen::Color4(255, 255, 255, 255), {0, 0, 16, 16});
        for (uint32_t p : frame.pixels) EXPECT_EQ(p, 0xff000000u);
    }
    Frame frame(16, 16);  // far too large to compute exactly: covers the frame or nothing, safely
    zen::sdl::fillQuad(frame.raster, vast, zen::Color4(255, 255, 255, 255), {0, 0, 16, 16});
}

TEST(Raster, ClippingKeepsEverythingInsideTheRectangle) {
    Frame frame(32, 32);
    PixelPoint quad[4];
    upright(-10, -10, 50, 50, quad);
    const PixelRect clip{5, 6, 7, 8};
    zen::sdl::fillQuad(frame.raster, quad, zen::Color4(255, 255, 255, 255), clip);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 5 && x < 12 && y >= 6 && y < 14;
            EXPECT_EQ(frame.at(x, y), inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
}

}  // namespace

namespace {

// A picture of varied translucent texels, premultiplied.
RasterPicture noisePicture(int w, int h) {
    RasterPicture picture;
    picture.width = w, picture.height = h;
    picture.pixels.resize(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    for (uint32_t& p : picture.pixels) {
        seed = seed * 1103515245u + 12345u;
        p = seed | 0x80000000u;
    }
    zen::sdl::premultiplyInPlace(picture);
    return picture;
}

}  // namespace

// Drawn again inside a window (a part of the frame that changed), each pixel gets the value the whole
// draw gives it: upright, scaled, turned, mirrored and tinted, smooth or not, with odd window edges.
TEST(Raster, AWindowWritesTheWholeDrawsPixelsOnly) {
    const RasterPicture picture = noisePicture(37, 29);
    const float turn = 0.4f, c = std::cos(turn), s = std::sin(turn);
    struct Case {
        const char* name;
        PixelPoint corners[4];
    } cases[] = {
        {"upright", {{3.2f, 40.7f}, {40.2f, 40.7f}, {40.2f, 11.7f}, {3.2f, 11.7f}}},
        {"scaled", {{1.3f, 58.1f}, {70.9f, 58.1f}, {70.9f, 2.6f}, {1.3f, 2.6f}}},
        {"mirrored", {{60.4f, 50.2f}, {5.1f, 50.2f}, {5.1f, 8.3f}, {60.4f, 8.3f}}},
        {"turned",
         {{20, 55},
          {20 + 45 * c, 55 - 45 * s},
          {20 + 45 * c - 38 * s, 55 - 45 * s - 38 * c},
          {20 - 38 * s, 55 - 38 * c}}},
    };
    const PixelPoint texels[4] = {{0, 29}, {37, 29}, {37, 0}, {0, 0}};
    const PixelRect clip{2, 1, 75, 62};
    const PixelRect windows[] = {
        {0, 0, 16, 16}, {16, 16, 16, 16}, {13, 7, 21, 33}, {37, 3, 9, 60}, {5, 40, 70, 5}};
    for (const Case& c : cases)
        for (bool smooth : {false, true})
            for (zen::Color4 tint : {zen::Color4(255, 255, 255, 255), zen::Color4(200, 120, 60, 180)}) {
                Frame whole(80, 64, 0xff305070u);
                zen::sdl::drawPictureQuad(whole.raster, picture, c.corners, texels, tint, smooth, clip);
                zen::sdl::fillQuad(whole.raster, c.corners, zen::Color4(10, 200, 30, 90), clip);
                for (const PixelRect& window : windows) {
                    Frame part(80, 64, 0xff305070u);
                    zen::sdl::drawPictureQuad(part.raster, picture, c.corners, texels, tint, smooth, clip,
                                              window);
                    zen::sdl::fillQuad(part.raster, c.corners, zen::Color4(10, 200, 30, 90), clip, window);
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 80; ++x) {
                            const bool inside = x >= window.x && x < window.x + window.w && y >= window.y &&
                                                y < window.y + window.h;
                            ASSERT_EQ(part.at(x, y), inside ? whole.at(x, y) : 0xff305070u)
                                << c.name << (smooth ? " smooth" : "") << " tint " << int(tint.a)
                                << " window " << window.x << "," << window.y << " at " << x << ", " << y;
                        }
                }
            }
}

// Fills of any length and start give the colour to exactly their pixels.
TEST(Raster, FilledRunsCoverExactlyTheirPixels) {
    std::vector<uint32_t> row(80, 1);
    for (size_t start : {0, 1, 3, 4, 7})
        for (size_t count : {0, 1, 3, 4, 15, 16, 17, 33, 64}) {
            std::fill(row.begin(), row.end(), 1u);
            zen::sdl::fillPixels(row.data() + start, count, 0xff123456u);
            for (size_t x = 0; x < row.size(); ++x)
                ASSERT_EQ(row[x], x >= start && x < start + count ? 0xff123456u : 1u)
                    << start << "+" << count;
        }
}

namespace {

// A picture with a clear margin, a clear hole, a translucent rim and an opaque body, premultiplied.
RasterPicture blobPicture(int w, int h) {
    RasterPicture picture;
    picture.width = w, picture.height = h;
    picture.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool hole = std::fabs(dx - 0.3f) < 0.12f && std::fabs(dy) < 0.3f;
            const uint32_t alpha = hole || r > 0.9f ? 0 : r > 0.7f ? 90 + (x * 7 + y * 3) % 100 : 255;
            picture.pixels[static_cast<size_t>(y) * w + x] = alpha << 24 | uint32_t(x * 9 % 256) << 16 |
                                                             uint32_t(y * 5 % 256) << 8 |
                                                             uint32_t(x * y % 256);
        }
    zen::sdl::premultiplyInPlace(picture);
    return picture;
}

}  // namespace

// A draw given the ink runs of its own and, as holes, the opaque runs of the draw over it leaves out
// only pixels whose value does not depend on it: the two draws give the frame they give drawn whole.
TEST(Raster, RunsLeaveOutOnlyPixelsThatCannotChange) {
    const RasterPicture picture = blobPicture(41, 33);
    // Under and over: upright, scaled, mirrored, and turned under an upright one.
    struct Quad {
        PixelPoint p[4];
    };
    auto box = [](float x0, float y0, float x1, float y1) {
        return Quad{{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
    };
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    const Quad turned{{{20, 55},
                       {20 + 45 * c, 55 - 45 * s},
                       {20 + 45 * c - 38 * s, 55 - 45 * s - 38 * c},
                       {20 - 38 * s, 55 - 38 * c}}};
    const std::pair<Quad, Quad> pairs[] = {
        {box(3, 7, 44, 40), box(21, 12, 62, 45)},
        {box(2.3f, 3.1f, 61.7f, 58.4f), box(17.6f, 9.9f, 77.1f, 61.2f)},
        {box(50.2f, 8.2f, 6.9f, 50.6f), box(70.4f, 12.5f, 22.8f, 55.3f)},
        {turned, box(25, 14, 66, 47)},
    };
    const PixelPoint texels[4] = {{0, 33}, {41, 33}, {41, 0}, {0, 0}};
    const PixelRect clip{1, 2, 78, 61}, window{4, 5, 70, 52};
    constexpr int kRows = 64;
    int solidPixels = 0, clearPixels = 0;
    for (size_t pair = 0; pair < std::size(pairs); ++pair)
        for (bool smooth : {false, true})
            for (zen::Color4 tint : {zen::Color4(255, 255, 255, 255), zen::Color4(0, 0, 24, 255),
                                     zen::Color4(200, 120, 60, 180)}) {
                const Quad &under = pairs[pair].first, &over = pairs[pair].second;
                Frame whole(80, kRows, 0xff305070u), part(80, kRows, 0xff305070u);
                zen::sdl::drawPictureQuad(whole.raster, picture, under.p, texels, tint, smooth, clip);
                zen::sdl::drawPictureQuad(whole.raster, picture, over.p, texels, tint, smooth, clip);
                std::vector<int> underInk(4 * kRows), underSolid(4 * kRows), overInk(4 * kRows),
                    overSolid(4 * kRows);
                zen::sdl::pictureRowRuns(picture, under.p, texels, tint, smooth, clip, 0, kRows,
                                         underInk.data(), underSolid.data());
                zen::sdl::pictureRowRuns(picture, over.p, texels, tint, smooth, clip, 0, kRows,
                                         overInk.data(), overSolid.data());
                const zen::sdl::RowRuns holes{0, kRows, overSolid.data()}, ink{0, kRows, underInk.data()},
                    overInkRuns{0, kRows, overInk.data()};
                zen::sdl::drawPictureQuad(part.raster, picture, under.p, texels, tint, smooth, clip, window,
                                          &holes, &ink);
                zen::sdl::drawPictureQuad(part.raster, picture, over.p, texels, tint, smooth, clip, window,
                                          nullptr, &overInkRuns);
                // (clear samples are counted inside the quad's box: its corners are clear)
                float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
                for (const PixelPoint& p : under.p)
                    left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
                    bottom = std::max(bottom, p.y);
                for (int y = 0; y < kRows; ++y) {
                    for (int r = 0; r < 4; r += 2)
                        solidPixels += std::max(0, overSolid[4 * y + r + 1] - overSolid[4 * y + r]);
                    for (int x = 0; x < 80; ++x) {
                        const bool inside = x >= window.x && x < window.x + window.w && y >= window.y &&
                                            y < window.y + window.h;
                        const bool inked = (x >= underInk[4 * y] && x < underInk[4 * y + 1]) ||
                                           (x >= underInk[4 * y + 2] && x < underInk[4 * y + 3]);
                        clearPixels += !inked && x >= left && x < right && y >= top && y < bottom;
                        ASSERT_EQ(part.at(x, y), inside ? whole.at(x, y) : 0xff305070u)
                            << "pair " << pair << (smooth ? " smooth" : "") << " tint " << int(tint.a)
                            << " at " << x << ", " << y;
                    }
                }
            }
    // The runs left something out: opaque pixels over others, clear samples inside the quads.
    EXPECT_GT(solidPixels, 10000);
    EXPECT_GT(clearPixels, 2000);
}
