// Game 5's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play.
#include "game5/game5_test.h"
#include "support/game_round.h"

namespace {

using Round = bench::GameRound<Game5Test, GameView5>;

void BM_Game5RoundFromSelectorToTally(benchmark::State& state) {
    bench::roundsFromSelector<Round>(
        state,
        [](Round& round) {
            round.openSelector({records::gameLevel(1), records::won(1, 300), records::won(2, 300),
                                records::won(3, 300), records::won(4, 300)});
        },
        zen::Vec2(272, 100));
}
BENCHMARK(BM_Game5RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game5FrameInPlay(benchmark::State& state) {
    bench::framesInPlay<Round>(state,
                               [](Round& round) { round.startPlaying({Game5Test::hintShown()}, "game5"); });
}
BENCHMARK(BM_Game5FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
