// The fixed difficulty table of game 5 (throwing at Y).
#include "view/data/LevelData5.h"

namespace {

struct Row {
    int timeTotal;
    int bloodTotal;
    int girlHitNum;
    int zibReduceTime;
};

// One row per level, 1..5.
const Row kRows[] = {
    {250, 10, 8, 50}, {180, 15, 8, 50}, {120, 20, 9, 50}, {90, 20, 10, 50}, {80, 20, 8, 70},
};

}  // namespace

LevelData5* LevelData5::create(int level) {
    return zen::createAutoreleased<LevelData5>(level);
}

bool LevelData5::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    bloodTotal = row.bloodTotal;
    girlHitNum = row.girlHitNum;
    zibReduceTime = row.zibReduceTime;
    return true;
}
