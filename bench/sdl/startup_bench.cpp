// From start to the first drawn frame, inside the process: the host set up, the app launched, the
// scene opened as `zorvant --start NAME` opens it, one frame run and drawn at 960 x 640 ("hd"). Headless
// for the launch scene and game 1; the window host (when a display can be opened) for the launch scene.
// Wall time: the sheets of a new scene decode on several threads, and a player waits for them all.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What a player waits for: `zorvant` started as a process (its libraries loaded, the window opened,
// the launch scene drawn) until its first frame is shown, with sound; the time the window host says
// (ZORVANT_FIRST_FRAME_SINCE). "exit_ms": until the process has ended after that one frame.
void BM_WindowProcessFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("skipped: no display to open a window on (run under Xvfb)");
        return;
    }
    const std::string save = (std::filesystem::temp_directory_path() / "bench_first_frame.db").string();
    double exits = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const double started = monotonicMs();
        const std::string since = "ZORVANT_FIRST_FRAME_SINCE=" + std::to_string(started);
        std::vector<std::string> environment = {since};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ZORVANT_FIRST_FRAME_SINCE=", 0) != 0) environment.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* other = std::getenv("ZORVANT_BENCH_BINARY");  // another build's
        std::string binary = other ? other : ZORVANT_BINARY;
        std::vector<std::string> args = {binary, "--frames", "1", "--save", save};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        if (spawned == 0) waitpid(child, &status, 0);
        exits += monotonicMs() - started;
        const size_t at = said.find("first frame shown ");
        if (spawned != 0 || at == std::string::npos) {
            state.SkipWithError(("no first frame: " + said).c_str());
            break;
        }
        state.SetIterationTime(std::atof(said.c_str() + at + 18) / 1e3);
    }
    std::remove(save.c_str());
    state.counters["exit_ms"] = exits / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_WindowProcessFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
