// The fixed difficulty table of game 4 (hitting the child in the bath).
#include "view/data/LevelData4.h"

namespace {

struct Row {
    int timeTotal;
    int passHitNum;
    int zibReduceTime;
    float outSpeed;
    int wavesTotal;
};

// One row per level, 1..5.
const Row kRows[] = {
    {100, 10, 10, 0.3f, 2}, {120, 15, 10, 0.3f, 2}, {150, 20, 25, 0.2f, 3},
    {180, 25, 30, 0.2f, 4}, {210, 30, 40, 0.2f, 5},
};

}  // namespace

LevelData4* LevelData4::create(int level) {
    return zen::createAutoreleased<LevelData4>(level);
}

bool LevelData4::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    passHitNum = row.passHitNum;
    zibReduceTime = row.zibReduceTime;
    outSpeed = row.outSpeed;
    wavesTotal = row.wavesTotal;
    return true;
}
