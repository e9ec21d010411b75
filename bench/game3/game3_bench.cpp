// Game 3's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play.
#include "game3/game3_test.h"
#include "support/game_round.h"

namespace {

using Round = bench::GameRound<Game3Test, GameView3>;

void BM_Game3RoundFromSelectorToTally(benchmark::State& state) {
    bench::roundsFromSelector<Round>(
        state,
        [](Round& round) {
            round.openSelector({records::gameLevel(1), records::won(1, 300), records::won(2, 300)});
        },
        zen::Vec2(342, 245));
}
BENCHMARK(BM_Game3RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game3FrameInPlay(benchmark::State& state) {
    bench::framesInPlay<Round>(state,
                               [](Round& round) { round.startPlaying({Game3Test::hintShown()}, "game3"); });
}
BENCHMARK(BM_Game3FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
