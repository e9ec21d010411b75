// Game 4's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play.
#include "game4/game4_test.h"
#include "support/game_round.h"

namespace {

using Round = bench::GameRound<Game4Test, GameView4>;

void BM_Game4RoundFromSelectorToTally(benchmark::State& state) {
    bench::roundsFromSelector<Round>(
        state,
        [](Round& round) {
            round.openSelector(
                {records::gameLevel(1), records::won(1, 300), records::won(2, 300), records::won(3, 300)});
        },
        zen::Vec2(149, 100));
}
BENCHMARK(BM_Game4RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game4FrameInPlay(benchmark::State& state) {
    bench::framesInPlay<Round>(state,
                               [](Round& round) { round.startPlaying({Game4Test::hintShown()}, "game4"); });
}
BENCHMARK(BM_Game4FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
