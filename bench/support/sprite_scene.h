// Synthetic scenes of the drawing benchmarks: pictures made for them, and 100 sprites of one item
// placed as a benchmark wants, drawn by a renderer of its choice at 960 x 640.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/headless/headless_platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace bench {

/// A picture written once for the synthetic scenes: `opaque` ones have no transparent pixel, the
/// others are a disc on a clear ground.
inline std::string picture(const std::string& name, int width, int height, bool opaque) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            float dx = (x - width / 2.0f) / width, dy = (y - height / 2.0f) / height;
            bool inside = opaque || dx * dx + dy * dy < 0.25f;
            row[4 * x] = static_cast<Uint8>(x * 255 / width),
                    row[4 * x + 1] = static_cast<Uint8>(y * 255 / height);
            row[4 * x + 2] = 128, row[4 * x + 3] = inside ? 255 : 0;
        }
    }
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

/// A sprite showing the whole texture.
inline zen::Sprite* spriteOf(zen::Texture* texture) {
    return zen::Sprite::createWithFrame(zen::SpriteFrame::create(
        texture, zen::Rect(0, 0, texture->getPixelWidth(), texture->getPixelHeight()), false, zen::Vec2(),
        texture->getContentSize()));
}

/// Drawing with the offscreen renderer as the platform's renderer (so clipping reaches it).
struct OffscreenPlatform : zen::HeadlessPlatform {
    zen::Renderer* renderer() override { return drawing; }
    zen::Renderer* drawing = nullptr;
};

/// 100 of the transparent-edged 80 x 80 item placed by `place` (sprite, index), running as the
/// director's scene and drawn once (its picture loads then); the director is reset when it goes.
class SpriteScene {
  public:
    SpriteScene(std::unique_ptr<zen::sdl::SdlRenderer> rendererValue,
                const std::function<void(zen::Sprite*, int)>& place)
        : platform(std::make_unique<OffscreenPlatform>()), renderer(std::move(rendererValue)) {
        zen::setPlatform(platform.get());
        zen::Director::shared().reset();
        zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
        platform->drawing = renderer.get();
        // the same frame again and again: drawn whole each time, as if it had changed
        renderer->setRedrawChangesOnly(false);
        zen::Scene* scene = zen::Scene::create();
        zen::Texture* item = zen::Texture::create(picture("bench_item.png", 80, 80, false), 80, 80, 2);
        const zen::ScreenView& view = zen::ScreenView::shared();
        for (int i = 0; i < 100; ++i) {
            zen::Sprite* sprite = spriteOf(item);
            place(sprite, i);
            scene->addChild(sprite);
            const zen::Size size = sprite->getContentSize();
            covered += size.width * sprite->getScaleX() * view.getScaleX() * size.height *
                       sprite->getScaleY() * view.getScaleY();
        }
        zen::Director::shared().runWithScene(scene);
        draw();
    }
    SpriteScene(SpriteScene&&) = default;
    ~SpriteScene() {
        if (!platform) return;
        zen::Director::shared().reset();
        platform->drawing = nullptr;
        zen::setPlatform(nullptr);
    }

    void draw() { zen::Director::shared().drawScene(*renderer); }
    /// The pixels the sprites' quads cover.
    double pixels() const { return covered; }

  private:
    std::unique_ptr<OffscreenPlatform> platform;
    std::unique_ptr<zen::sdl::SdlRenderer> renderer;
    double covered = 0;
};

/// Turned sprites, smooth, by our software renderer: the item at 25 degrees, every other one also
/// 1.3 times its size.
inline SpriteScene turnedSprites() {
    return SpriteScene(zen::sdl::SdlRenderer::createOffscreen(960, 640), [](zen::Sprite* sprite, int i) {
        sprite->setPosition(40 + (i * 37) % 400, 40 + (i * 53) % 240);
        sprite->setRotation(25);
        sprite->setScale(i % 2 ? 1.3f : 1.0f);
    });
}

}  // namespace bench
