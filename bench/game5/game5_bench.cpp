// Game 5's speed: a bot round from the selector to the tally, and one frame in play.
#include "common/round_bench.h"
#include "view/game/GameView5.h"

namespace {

void BM_Game5RoundFromSelectorToTally(benchmark::State& state) {
    benchRoundFromSelectorToTally<GameView5, 5>(state);
}
BENCHMARK(BM_Game5RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game5FrameInPlay(benchmark::State& state) {
    benchFrameInPlay<GameView5, 5>(state);
}
BENCHMARK(BM_Game5FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
