// The fixed difficulty table of game 2 (throwing through the sliding doors).
#include "view/data/LevelData2.h"

namespace {

// init() copies one row of a fixed table, chosen by level, into the record. The table fills Row by
// position, so fields and numbers must keep the same order.
struct Row {
    int timeTotal;
    int chickCount;
    int passHitNum;
    int zibTimeReduce;
    float doorOpenSpeed;
    float doorOpenedTime;
    float doorClosedTime;
};

// One row per level, 1..5.
const Row kRows[] = {
    {150, 8, 3, 30, 0.3f, 2.2f, 0.8f}, {100, 6, 3, 30, 0.3f, 1.8f, 1.0f}, {80, 6, 4, 30, 0.3f, 1.4f, 1.4f},
    {60, 6, 5, 30, 0.3f, 1.2f, 1.8f},  {50, 6, 6, 30, 0.3f, 1.0f, 2.0f},
};

}  // namespace

LevelData2* LevelData2::create(int level) {
    return zen::createAutoreleased<LevelData2>(level);
}

bool LevelData2::init(int level) {
    this->level = level;
    // Level 3 gives row 2: 80 seconds, 6 items, 4 hits. Level 9 takes row 4, yet getLevel() still
    // returns 9.
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    chickCount = row.chickCount;
    passHitNum = row.passHitNum;
    zibTimeReduce = row.zibTimeReduce;
    doorOpenSpeed = row.doorOpenSpeed;
    doorOpenedTime = row.doorOpenedTime;
    doorClosedTime = row.doorClosedTime;
    return true;
}
