// Drawing tests: an offscreen software renderer installed as the platform's renderer, test pictures
// written as PNG files, and pixel read-back in design coordinates.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/node.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_renderer.h"
#include "engine/scene.h"
#include "sdl/scratch_path.h"
#include "support/test_platform.h"

/// A test platform that draws with a given renderer and measures text with SDL_ttf.
class DrawingPlatform : public TestPlatform {
  public:
    zen::TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                               float wrapWidth) override {
        return zen::sdl::layoutText(fontPath, fontSize, text, wrapWidth);
    }
    zen::Renderer* renderer() override { return drawing; }
    zen::Renderer* drawing = nullptr;
};

/// The colours of the four quarters of the test picture.
const zen::Color3 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0), kBlack(0, 0, 0),
    kWhite(255, 255, 255);

inline ::testing::AssertionResult colorNear(zen::Color4 actual, zen::Color3 expected, int tolerance = 12) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") instead of ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

/// Runs each drawing test on both renderers: the software one ("software") and the SDL_Renderer one on
/// SDL's software renderer ("sdl", the window's drawing path without a display).
class OffscreenTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        savedRoot = zen::FileLocator::shared().getResourceRoot();
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        useFrame(960, 640);
    }

    void TearDown() override {
        // Textures go with the reset and hand their pictures back to the still living renderer.
        zen::Director::shared().reset();
        platform.drawing = nullptr;
        renderer.reset();
        zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
        zen::FileLocator::shared().setResourceRoot(savedRoot);
    }

    /// A new offscreen frame of that size (the view follows).
    void useFrame(int width, int height) {
        zen::Director::shared().reset();
        zen::ScreenView::shared().setFrameSize(zen::Size(width, height));
        if (std::string(GetParam()) == "sdl")
            renderer = zen::sdl::SdlTextureRenderer::createOffscreen(width, height);
        else
            renderer = zen::sdl::SdlRenderer::createOffscreen(width, height);
        ASSERT_NE(renderer, nullptr);
        platform.drawing = renderer.get();
    }

    /// Runs a scene holding `node` and draws one frame.
    void show(zen::Node* node) {
        zen::Scene* scene = zen::Scene::create();
        scene->addChild(node);
        zen::Director::shared().runWithScene(scene);
        draw();
    }

    void draw() { zen::Director::shared().drawScene(*renderer); }

    /// The frame's pixel at (x, y), origin top-left.
    zen::Color4 pixel(int x, int y) const { return renderer->readPixel(x, y); }

    /// The pixel under a design point.
    zen::Color4 at(float x, float y) const {
        const zen::ScreenView& view = zen::ScreenView::shared();
        return pixel(
            static_cast<int>(std::floor(x * view.getScaleX())),
            static_cast<int>(std::floor((view.getDesignResolution().height - y) * view.getScaleY())));
    }

    /// Pixels of a pixel rectangle for which `lit` holds.
    int countPixels(const SDL_Rect& area, const std::function<bool(zen::Color4)>& lit) const {
        int count = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                if (lit(pixel(x, y))) ++count;
        return count;
    }

    /// Writes a picture of `width` x `height` pixels whose colour at (u, v) (fractions, v down) comes
    /// from `paint`, and returns its full path.
    static std::string writePicture(const std::string& name, int width, int height,
                                    const std::function<zen::Color3(float u, float v)>& paint) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                zen::Color3 c = paint((x + 0.5f) / width, (y + 0.5f) / height);
                row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = 255;
            }
        }
        std::string path = scratchPath(name);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path;
    }

    /// The four-colour test picture: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    static zen::Color3 quarters(float u, float v) {
        return v < 0.5f ? (u < 0.5f ? kRed : kGreen) : (u < 0.5f ? kBlue : kYellow);
    }

    DrawingPlatform platform;
    std::unique_ptr<zen::sdl::SdlRenderer> renderer;
    std::string savedRoot;
};

/// Names the renderer instances "software" and "sdl" in test lists.
inline std::string RendererName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}
