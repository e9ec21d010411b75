// GameInfo::saveData end to end: document, styled text, Base64, digest and the store's commit.
#include <benchmark/benchmark.h>

#include "support/save_record.h"

namespace {

void BM_SaveData(benchmark::State& state) {
    bench::SaveRecord record;
    for (auto _ : state) record.saveChanged();
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

}  // namespace
