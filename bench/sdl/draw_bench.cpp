// Drawing cost of the SDL backend's software renderer: one frame of a busy scene at 960 x 640, the
// game's own scenes as they are on screen, and scaled sprites against SDL's own software renderer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/render/raster.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture_renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/app_run.h"
#include "support/sprite_scene.h"

namespace {

namespace fs = std::filesystem;
using bench::OffscreenPlatform;
using bench::picture;
using bench::spriteOf;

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
    renderer->setRedrawChangesOnly(false);  // the same frame each time, drawn whole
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

// The frames of a scene of the game as a player sees them: the app on the headless host at 960 x 640
// ("hd"), started at the named scene; a game is played by its bot from six seconds in (its teaching
// hint dismissed) for 30 seconds, the other scenes run 30 seconds on their own. Only the draws are
// timed, each after a frame of play. Every scene `zorvant --start` lists but the widget demo;
// `whole`: each frame drawn whole instead of where it changed.
void BM_DrawGameScene(benchmark::State& state, const std::string& name, bool whole) {
    bench::AppRun run;
    run.open();
    const bool game = name.rfind("game", 0) == 0;
    const bool started = game ? run.startPlaying(name, 6) : run.start(name);
    if (!started) {
        state.SkipWithError(("cannot start " + name).c_str());
    } else {
        run.renderer().setRedrawChangesOnly(!whole);
        run.draw();  // pictures load on the first frame
        double drawn = 0, wholeFrames = 0;
        for (auto _ : state) {
            game ? run.playFrame() : run.runFrames(1);
            const auto started = std::chrono::steady_clock::now();
            run.draw();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            double area = 0;
            for (const zen::sdl::PixelRect& r : run.renderer().lastChangedRects()) area += double(r.w) * r.h;
            drawn += area;
            wholeFrames += area >= 960.0 * 640.0;
        }
        state.counters["whole_frames"] = wholeFrames;
        // the share of the frame's pixels drawn again, on average
        state.counters["drawn"] = drawn / (960.0 * 640.0 * static_cast<double>(state.iterations()));
    }
    run.close();
}

// Clearing a frame of 960 x 640 pixels as the renderer does (a solid fill of the whole frame), against
// memset of the same bytes and std::fill of the same pixels.
void BM_FillFrame(benchmark::State& state, int how) {
    std::vector<uint32_t> pixels(960 * 640);
    zen::sdl::Raster frame{pixels.data(), 960, 640, 960};
    const zen::sdl::PixelPoint corners[4] = {{0, 640}, {960, 640}, {960, 0}, {0, 0}};
    for (auto _ : state) {
        if (how == 0)
            zen::sdl::fillQuad(frame, corners, zen::Color4(32, 64, 96, 255), {0, 0, 960, 640});
        else if (how == 1)
            std::memset(pixels.data(), 0x20, pixels.size() * sizeof(uint32_t));
        else
            std::fill(pixels.begin(), pixels.end(), 0xff204060u);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 960 * 640 * 4);
}
BENCHMARK_CAPTURE(BM_FillFrame, fill, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillFrame, memset, 1)->Unit(benchmark::kMicrosecond);
// the pixel loop the fills were before (std::fill: one 4-byte store a pixel)
BENCHMARK_CAPTURE(BM_FillFrame, std_fill, 2)->Unit(benchmark::kMicrosecond);

// Scaled sprites with smooth sampling: 100 of the transparent-edged item at 1.3 and 0.7 times their
// size, drawn by our software renderer and by SDL's own software renderer (the SDL_Renderer backend on
// a software surface), in the same scene.
void BM_ScaledSprites(benchmark::State& state, bool sdlSoftware) {
    std::unique_ptr<zen::sdl::SdlRenderer> renderer;
    if (sdlSoftware)
        renderer = zen::sdl::SdlTextureRenderer::createOffscreen(960, 640);
    else
        renderer = zen::sdl::SdlRenderer::createOffscreen(960, 640);
    bench::SpriteScene scene(std::move(renderer), [](zen::Sprite* sprite, int i) {
        sprite->setPosition(20 + (i * 37) % 440, 20 + (i * 53) % 280);
        sprite->setScale(i % 2 ? 1.3f : 0.7f);
    });
    for (auto _ : state) scene.draw();
}
BENCHMARK_CAPTURE(BM_ScaledSprites, zen_software, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScaledSprites, sdl_software, true)->Unit(benchmark::kMicrosecond);

// Turned sprites (see bench::turnedSprites). "ns_per_pixel" is the time over the pixels their quads cover.
void BM_TurnedSprites(benchmark::State& state) {
    bench::SpriteScene scene = bench::turnedSprites();
    for (auto _ : state) scene.draw();
    state.counters["ns_per_pixel"] = benchmark::Counter(
        scene.pixels() * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TurnedSprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A screenshot of game 1 in play written as PNG (the encode and the file), and what a player
// waits for from `zorvant --headless --frames 1000 --screenshot FILE`: the app launched, 1000
// frames run, one frame drawn and written.
void BM_Screenshot(benchmark::State& state) {
    bench::AppRun run;
    run.open();
    const std::string path = (fs::temp_directory_path() / "bench_screenshot.png").string();
    if (!run.startPlaying("game1", 2)) {
        state.SkipWithError("cannot play game1");
    } else {
        run.draw();
        for (auto _ : state)
            if (!run.renderer().savePng(path)) state.SkipWithError("cannot write the screenshot");
    }
    run.close();
    std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessRunWithScreenshot(benchmark::State& state) {
    const std::string path = (fs::temp_directory_path() / "bench_run_screenshot.png").string();
    for (auto _ : state) {
        auto run = std::make_unique<bench::AppRun>();
        run->open();
        run->launch();
        run->runFrames(1000);
        const bool written = run->platform().saveScreenshot(path);
        state.PauseTiming();
        run->close();
        run.reset();
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("cannot write the screenshot");
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_HeadlessRunWithScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = [] {
    for (const std::string& name : bench::realSceneNames())
        for (bool whole : {false, true})
            benchmark::RegisterBenchmark(("BM_DrawGameScene/" + name + (whole ? "/whole" : "")).c_str(),
                                         BM_DrawGameScene, name, whole)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1500)
                ->UseManualTime();
    bench::forEveryGame("scene draws", [](const std::string&) {});
    return true;
}();

}  // namespace
