// GameInfo::saveData end to end: document, styled text, Base64, digest and the store's commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/Singleton.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "view/data/GameInfo.h"

namespace {

void BM_SaveData(benchmark::State& state) {
    char pattern[] = "/tmp/zorvant-bench-XXXXXX";
    int fd = mkstemp(pattern);
    close(fd);
    unlink(pattern);
    const std::string path = pattern;
    zen::KeyValueStore::shared().open(path);
    GameInfo* info = Singleton<GameInfo>::instance();
    info->reset();
    info->initValues();
    info->setCoin(1000);
    info->buyShopItem(2);
    info->buyShopItem(0);
    int gold = 0;
    for (auto _ : state) {
        // Every save writes a changed record, as after a real change of progress.
        info->setCoin(++gold);
        info->saveData();
    }
    zen::KeyValueStore::shared().close();
    info->reset();
    zen::AutoreleasePool::shared().drain();
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

}  // namespace
