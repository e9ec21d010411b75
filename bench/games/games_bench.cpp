// One frame of each game in play with its bot (the round under way, its teaching hint dismissed), for
// every game `zorvant --start` lists. The game layer is found once per round.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/app_run.h"

namespace {

void BM_GameFrameInPlay(benchmark::State& state, const std::string& name) {
    auto run = std::make_unique<bench::AppRun>();
    run->open();
    if (!run->startPlaying(name, 3)) {
        state.SkipWithError(("cannot play " + name).c_str());
        run->close();
        return;
    }
    for (auto _ : state) {
        run->playFrame();
        if (!run->getGame()->isOver()) continue;
        // A new round when this one is over: the frames measured are all frames of play.
        state.PauseTiming();
        run->close();
        run = std::make_unique<bench::AppRun>();
        run->open();
        if (!run->startPlaying(name, 3)) {
            state.SkipWithError(("cannot play " + name).c_str());
            break;
        }
        state.ResumeTiming();
    }
    run->close();
}

const bool registered = [] {
    bench::forEveryGame("frames in play", [](const std::string& name) {
        benchmark::RegisterBenchmark(("BM_GameFrameInPlay/" + name).c_str(), BM_GameFrameInPlay, name)
            ->Unit(benchmark::kMicrosecond);
    });
    return true;
}();

}  // namespace
