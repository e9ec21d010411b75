// The progress store of the save benchmarks: an owned store file with a record of some progress.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/Singleton.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "view/data/GameInfo.h"

namespace bench {

/// Opens a new store file (or, `inMemory`, the store without a file) with gold and two bought items
/// in the record; removes the file when it goes.
class SaveRecord {
  public:
    explicit SaveRecord(bool inMemory = false) {
        if (!inMemory) {
            char pattern[] = "/tmp/zorvant-bench-XXXXXX";
            const int fd = mkstemp(pattern);
            close(fd);
            unlink(pattern);
            path = pattern;
        }
        zen::KeyValueStore::shared().open(path);
        info = Singleton<GameInfo>::instance();
        info->reset();
        info->initValues();
        info->setCoin(1000);
        info->buyShopItem(2);
        info->buyShopItem(0);
    }
    ~SaveRecord() {
        zen::KeyValueStore::shared().close();
        info->reset();
        zen::AutoreleasePool::shared().drain();
        if (!path.empty())
            for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
    }
    SaveRecord(const SaveRecord&) = delete;
    SaveRecord& operator=(const SaveRecord&) = delete;

    /// One save of a changed record, as after a real change of progress.
    void saveChanged() {
        info->setCoin(++gold);
        info->saveData();
    }

  private:
    std::string path;
    GameInfo* info = nullptr;
    int gold = 0;
};

}  // namespace bench
