// Game 1's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play. The game layer is found once; each frame reads the game's
// own state, so the figures are the game's and the bot's, not a search of the scene tree.
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "support/app_run.h"

namespace {

class Round : public bench::AppRun {
  public:
    /// Boots at the selector at game level 1, with the teaching hint still due.
    void openSelector() {
        prepareRecord({records::gameLevel(1)});
        launch();
        startAt("selector");
        settle();
    }
    /// Picks tile 1 and lets the bot play until the tally; returns the game seconds it took.
    double playToTally() {
        const double start = zen::Director::shared().getTotalTime();
        tap(96, 245);
        settle();
        BaseGame* view = findGame();
        if (!view) return 0;
        for (int frame = 0; frame < 300 * 50 && !view->isOver(); ++frame) playFrame();
        while (!view->getAddUpDiag()->isVisible()) runFrames(1);
        return zen::Director::shared().getTotalTime() - start;
    }
};

void BM_Game1RoundFromSelectorToTally(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        round.open();
        round.openSelector();
        state.ResumeTiming();
        gameSeconds += round.playToTally();
        state.PauseTiming();
        round.close();
        state.ResumeTiming();
    }
    // Game seconds per wall-clock second: how many times faster than real time.
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Game1RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

}  // namespace
