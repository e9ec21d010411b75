// One frame update of a busy scene: 500 animated sprites and 100 timers, without drawing.
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "support/busy_scene.h"

namespace {

void BM_BusySceneFrame(benchmark::State& state) {
    bench::buildBusyScene();
    for (auto _ : state) zen::Director::shared().mainLoop(0.02f);
    state.counters["sprites"] = 500;
    state.counters["timers"] = 100;
    zen::Director::shared().reset();
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
