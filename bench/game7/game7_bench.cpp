// Game 7's speed in the headless host: a whole round at stage level 5 played by the bot, and one frame
// of a round in play.
#include "game7/game7_test.h"
#include "support/game_round.h"

namespace {

using Round = bench::GameRound<Game7Test, GameView7>;

void startAtLevel5(Round& round) {
    round.startPlaying({Game7Test::stageLevel(5)}, "game7");
}

void BM_Game7RoundAtLevel5(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        round.setUp();
        startAtLevel5(round);
        AutoPlay player(0.15f);
        const double start = zen::Director::shared().getTotalTime();
        state.ResumeTiming();
        while (round.playFrame(player)) {
        }
        gameSeconds += zen::Director::shared().getTotalTime() - start;
        state.PauseTiming();
        round.tearDown();
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Game7RoundAtLevel5)->Unit(benchmark::kMillisecond);

void BM_Game7FrameInPlay(benchmark::State& state) {
    bench::framesInPlay<Round>(state, &startAtLevel5);
}
BENCHMARK(BM_Game7FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
