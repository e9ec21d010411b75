// From start to the first drawn frame, inside the process: the host set up, the app launched, the
// scene opened as `zorvant --start NAME` opens it, one frame run and drawn at 960 x 640 ("hd"). Headless
// for the launch scene and game 1; the window host (when a display can be opened) for the launch scene.
// Wall time: the sheets of a new scene decode on several threads, and a player waits for them all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AppShell.h"
#include "TextureManager.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/host_hooks.h"
#include "engine/host/host_session.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/sdl/window_backend.h"
#include "support/app_run.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

namespace {

// Headless: `name` empty for the launch scene.
void BM_StartToFirstFrame(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        auto run = std::make_unique<bench::AppRun>();
        run->open();
        run->launch();
        const bool started = name.empty() ? (run->runFrames(1), true) : run->start(name);
        run->draw();
        state.PauseTiming();
        if (!started) state.SkipWithError(("cannot start " + name).c_str());
        run->close();
        run.reset();
        state.ResumeTiming();
        if (!started) break;
    }
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, launch, std::string())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartToFirstFrame, game1, std::string("game1"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The window host as `zorvant --mute` runs it: window, renderer, launch, and the first frame shown.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    zen::HostOptions options;
    options.mute = true;
    for (auto _ : state) {
        zen::ScreenView::shared().setFrameSize(options.windowPixels);
        std::unique_ptr<zen::HostBackend> backend = zen::sdl::createWindowBackend(options);
        if (!backend) {
            state.SkipWithError("skipped: no display to open a window on (run under Xvfb)");
            break;
        }
        zen::setPlatform(&backend->getPlatform());
        zen::Director::shared().reset();
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        zen::KeyValueStore::shared().open("");
        zen::HostHooks::shared().reset();
        zen::HostHooks::shared().setOptions(options);
        Lang::initEN();
        Singleton<GameInfo>::instance()->reset();
        TextureManager::shared()->setBaseLayer(nullptr);
        {
            zen::HostSession session(*backend);
            auto app = std::make_unique<AppShell>();
            session.attachApplication(app.get());
            app->onLaunch();
            session.step();  // the window backend draws and shows every frame
            state.PauseTiming();
            zen::Director::shared().reset();
            session.attachApplication(nullptr);
        }
        Singleton<GameInfo>::instance()->reset();
        zen::KeyValueStore::shared().close();
        zen::HostHooks::shared().reset();
        zen::AutoreleasePool::shared().drain();
        zen::setPlatform(nullptr);
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
