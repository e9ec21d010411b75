// Game 4's speed: a bot round from the selector to the tally, and one frame in play.
#include "common/round_bench.h"
#include "view/game/GameView4.h"

namespace {

void BM_Game4RoundFromSelectorToTally(benchmark::State& state) {
    benchRoundFromSelectorToTally<GameView4, 4>(state);
}
BENCHMARK(BM_Game4RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game4FrameInPlay(benchmark::State& state) {
    benchFrameInPlay<GameView4, 4>(state);
}
BENCHMARK(BM_Game4FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
