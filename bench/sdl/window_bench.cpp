// The window's cost in play: the processor time of `zorvant` playing each game with its bot for 501
// frames in a window (sound off), against a bare SDL window that shows one whole frame copied into it
// each frame at the same pace. Needs a display (e.g. Xvfb). ZORVANT_BENCH_BINARY=FILE measures another
// build's zorvant.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/app_run.h"

namespace {

constexpr int kFrames = 501;

double seconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// The user and system time of a child that ran to its end; negative when it failed.
double childTime(pid_t child) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(usage);
}

void BM_WindowInPlay(benchmark::State& state, const std::string& game) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("skipped: no display to open a window on (run under Xvfb)");
        return;
    }
    const std::string save = (std::filesystem::temp_directory_path() / "bench_window_play.db").string();
    for (auto _ : state) {
        std::remove(save.c_str());
        const char* other = std::getenv("ZORVANT_BENCH_BINARY");
        std::vector<std::string> args = {
            other ? other : ZORVANT_BINARY, "--start", game, "--autoplay", "--mute", "--frames",
            std::to_string(kFrames),        "--save",  save};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        const double cpu =
            posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? childTime(child) : -1;
        if (cpu < 0) {
            state.SkipWithError(("cannot play " + game + " in a window").c_str());
            break;
        }
        state.SetIterationTime(cpu);
    }
    std::remove(save.c_str());
}

// The anchor: a window of 960 x 640 and a frame of our own copied into its surface, shown whole,
// 501 times at 50 frames a second, in a child process (SDL set up and closed as the game does).
void BM_BareWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("skipped: no display to open a window on (run under Xvfb)");
        return;
    }
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
            SDL_Window* window =
                SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, 0);
            SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
            if (!shown) _exit(1);
            std::vector<uint32_t> frame(960 * 640);
            for (int i = 0; i < kFrames; ++i) {
                const Uint32 due = SDL_GetTicks() + 20;
                std::fill(frame.begin(), frame.end(), 0xff000000u | static_cast<uint32_t>(i * 0x010203));
                for (int y = 0; y < 640; ++y)
                    std::memcpy(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch,
                                frame.data() + y * 960, 960 * 4);
                SDL_UpdateWindowSurface(window);
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                }
                const Uint32 now = SDL_GetTicks();
                if (now < due) SDL_Delay(due - now);
            }
            SDL_DestroyWindow(window);
            SDL_Quit();
            _exit(0);
        }
        const double cpu = child > 0 ? childTime(child) : -1;
        if (cpu < 0) {
            state.SkipWithError("cannot open a bare window");
            break;
        }
        state.SetIterationTime(cpu);
    }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

const bool registered = [] {
    for (const std::string& game : bench::gameSceneNames())
        benchmark::RegisterBenchmark(("BM_WindowInPlay/" + game).c_str(), BM_WindowInPlay, game)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

}  // namespace
