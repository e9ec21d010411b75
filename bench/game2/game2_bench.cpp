// Game 2's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play.
#include "game2/game2_test.h"
#include "support/game_round.h"

namespace {

using Round = bench::GameRound<Game2Test, GameView2>;

void BM_Game2RoundFromSelectorToTally(benchmark::State& state) {
    bench::roundsFromSelector<Round>(
        state,
        [](Round& round) {
            round.openSelector({records::gameLevel(1), records::won(1, 300)});
        },
        zen::Vec2(219, 245));
}
BENCHMARK(BM_Game2RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game2FrameInPlay(benchmark::State& state) {
    bench::framesInPlay<Round>(state,
                               [](Round& round) { round.startPlaying({Game2Test::hintShown()}, "game2"); });
}
BENCHMARK(BM_Game2FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
