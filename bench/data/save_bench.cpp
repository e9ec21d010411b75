// GameInfo::saveData end to end: document, styled text, Base64, digest and the store's commit, into a
// store file and into the store in memory (what the record's own code costs, without the disk).
#include <benchmark/benchmark.h>

#include "support/save_record.h"

namespace {

void BM_SaveData(benchmark::State& state, bool inMemory) {
    bench::SaveRecord record(inMemory);
    for (auto _ : state) record.saveChanged();
}
BENCHMARK_CAPTURE(BM_SaveData, file, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveData, memory, true)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
