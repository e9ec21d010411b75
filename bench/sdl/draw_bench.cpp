// Drawing cost and memory of the SDL backend's software renderer: one frame of a busy scene at
// 960 x 640, the game's own scenes as they are on screen, resident memory with every "hd" sheet drawn,
// and the time from start to the first drawn frame of the `zorvant` binary.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_hooks.h"
#include "engine/host/host_session.h"
#include "engine/key_value_store.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace {

namespace fs = std::filesystem;

// The process's resident memory in MB, from /proc/self/status.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// A picture written once for the synthetic scene: `opaque` ones have no transparent pixel.
std::string picture(const std::string& name, int width, int height, bool opaque) {
    std::string path = (fs::temp_directory_path() / name).string();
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

// Resource names of the pictures of every sheet under `root` (the "texture" of each property list,
// relative to its directory).
std::vector<std::string> sheetPictures(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    static const std::regex texture("<key>texture</key>\\s*<string>([^<]+)</string>");
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.path().extension() != ".plist") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (!std::regex_search(text, match, texture)) continue;
        fs::path picture = fs::relative(entry.path().parent_path(), root) / match[1].str();
        names.push_back(picture.lexically_normal().string());
    }
    return names;
}

zen::Sprite* spriteOf(zen::Texture* texture) {
    return zen::Sprite::createWithFrame(zen::SpriteFrame::create(
        texture, zen::Rect(0, 0, texture->getPixelWidth(), texture->getPixelHeight()), false, zen::Vec2(),
        texture->getContentSize()));
}

// Drawing with the offscreen renderer as the platform's renderer (so clipping reaches it).
struct OffscreenPlatform : zen::HeadlessPlatform {
    zen::Renderer* renderer() override { return drawing; }
    zen::Renderer* drawing = nullptr;
};

// A frame as busy as the games get: an opaque "hd" background, 120 characters and items with
// transparent edges (a tenth turned, a tenth scaled, some mirrored or fading), 20 labels, and a
// dimming layer under a dialog panel.
void BM_DrawBusyFrame(benchmark::State& state) {
    OffscreenPlatform platform;
    zen::setPlatform(&platform);
    zen::Director::shared().reset();
    zen::Director::shared().setContentScaleFactor(2);
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    auto renderer = zen::sdl::SdlRenderer::createOffscreen(960, 640);
    platform.drawing = renderer.get();

    zen::Scene* scene = zen::Scene::create();
    scene->addChild(spriteOf(zen::Texture::create(picture("bench_bg.png", 960, 640, true), 960, 640, 2)));
    scene->getChildren().back()->setPosition(240, 160);
    zen::Texture* item = zen::Texture::create(picture("bench_item.png", 80, 80, false), 80, 80, 2);
    for (int i = 0; i < 120; ++i) {
        zen::Sprite* sprite = spriteOf(item);
        sprite->setPosition(20 + (i * 37) % 440, 20 + (i * 53) % 280);
        if (i % 10 == 3) sprite->setRotation(25);
        if (i % 10 == 6) sprite->setScale(1.3f);
        if (i % 10 == 8) sprite->setFlipX(true);
        if (i % 20 == 9) sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 20; ++i) {
        zen::Label* label = zen::Label::create("Score " + std::to_string(i * 125), "fonts/hylxtj.ttf", 16);
        label->setPosition(60 + (i % 4) * 110, 40 + (i / 4) * 60);
        scene->addChild(label);
    }
    scene->addChild(zen::ColorLayer::create(zen::Color4(0, 0, 0, 150)));
    zen::ColorLayer* panel = zen::ColorLayer::create(zen::Color4(230, 200, 120, 255), 240, 160);
    panel->setPosition(120, 80);
    scene->addChild(panel);
    zen::Director::shared().runWithScene(scene);
    zen::Director::shared().drawScene(*renderer);  // pictures load on the first frame

    for (auto _ : state) zen::Director::shared().drawScene(*renderer);
    zen::Director::shared().reset();
    platform.drawing = nullptr;
    zen::setPlatform(nullptr);
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

// One frame of a scene of the game as a player sees it: the app launched headless at 960 x 640 ("hd"),
// started at the named scene, with the game's bot playing (a game's teaching hint dismissed, the round
// under way), after six seconds of game time.
void BM_DrawGameScene(benchmark::State& state, const std::string& name) {
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
    zen::HeadlessBackend backend;
    zen::setPlatform(&backend.getPlatform());
    zen::Director::shared().reset();
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    zen::KeyValueStore::shared().open("");
    zen::HostHooks::shared().reset();
    zen::HostSession session(backend);
    {
        auto app = std::make_unique<AppShell>();
        session.attachApplication(app.get());
        if (!app->onLaunch() || !zen::HostHooks::shared().runStartHandler(name)) {
            state.SkipWithError(("cannot start " + name).c_str());
        } else {
            zen::HostHooks::shared().runAutoplayHandler();
            for (int i = 0; i < 300; ++i) session.step();
            backend.getHeadlessPlatform().enableDrawing();
            zen::Renderer& renderer = *backend.getHeadlessPlatform().getOffscreenRenderer();
            zen::Director::shared().drawScene(renderer);
            for (auto _ : state) zen::Director::shared().drawScene(renderer);
        }
        zen::Director::shared().reset();
        session.attachApplication(nullptr);
    }
    zen::HostHooks::shared().reset();
    zen::KeyValueStore::shared().close();
    zen::setPlatform(nullptr);
}
BENCHMARK_CAPTURE(BM_DrawGameScene, menu, std::string("menu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, selector, std::string("selector"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, shop, std::string("shop"))->Unit(benchmark::kMillisecond);
// Games not built yet are reported as skipped.
BENCHMARK_CAPTURE(BM_DrawGameScene, game1, std::string("game1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game2, std::string("game2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game3, std::string("game3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game4, std::string("game4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game5, std::string("game5"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game6, std::string("game6"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScene, game7, std::string("game7"))->Unit(benchmark::kMillisecond);

// Resident memory once every sheet of the "hd" pictures is loaded and drawn at 960 x 640.
void BM_ResidentMemoryAllHdSheets(benchmark::State& state) {
    OffscreenPlatform platform;
    zen::setPlatform(&platform);
    zen::Director::shared().reset();
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    zen::FileLocator::shared().setSearchDirectory("hd");
    auto renderer = zen::sdl::SdlRenderer::createOffscreen(960, 640);
    platform.drawing = renderer.get();
    double before = residentMegabytes();
    int sheets = 0;
    for (auto _ : state) {
        const fs::path hd = fs::path(ZORVANT_ASSET_DIR) / "hd";
        zen::Scene* scene = zen::Scene::create();
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(hd, error)) {
            if (entry.path().extension() != ".plist") continue;
            zen::FrameCache::shared().loadSheet(fs::relative(entry.path(), hd).string());
            ++sheets;
        }
        // One sprite per sheet picture: drawing it loads the picture's pixels.
        std::set<zen::Texture*> drawn;
        for (const std::string& name : sheetPictures(hd)) {
            zen::Texture* texture = zen::TextureCache::shared().load(name);
            if (!texture || !drawn.insert(texture).second) continue;
            zen::Sprite* sprite = spriteOf(texture);
            sprite->setPosition(240, 160);
            scene->addChild(sprite);
        }
        zen::Director::shared().runWithScene(scene);
        zen::Director::shared().drawScene(*renderer);
        state.counters["sheets"] = sheets;
        state.counters["pictures"] = static_cast<double>(drawn.size());
    }
    state.counters["rss_MB"] = residentMegabytes();
    state.counters["rss_added_MB"] = residentMegabytes() - before;
    zen::Director::shared().reset();
    platform.drawing = nullptr;
    zen::setPlatform(nullptr);
}
BENCHMARK(BM_ResidentMemoryAllHdSheets)->Iterations(1)->Unit(benchmark::kMillisecond);

// From starting `zorvant --headless` to the first frame of the launch scene written as PNG.
void BM_StartToFirstDrawnFrame(benchmark::State& state) {
    const std::string shot = (fs::temp_directory_path() / "bench_first_frame.png").string();
    const std::string command =
        std::string(ZORVANT_BINARY) + " --headless --frames 1 --screenshot " + shot + " 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("zorvant failed");
    }
}
BENCHMARK(BM_StartToFirstDrawnFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
