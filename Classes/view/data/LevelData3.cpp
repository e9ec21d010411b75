// The fixed difficulty table of game 3 (shielding the three girls).
#include "view/data/LevelData3.h"

namespace {

struct Row {
    int timeTotal;
    int girlHitNum;
    int failHitNum;
};

// One row per level, 1..5.
const Row kRows[] = {
    {60, 10, 3}, {90, 9, 3}, {110, 8, 2}, {120, 8, 1}, {135, 7, 1},
};

}  // namespace

LevelData3* LevelData3::create(int level) {
    return zen::createAutoreleased<LevelData3>(level);
}

bool LevelData3::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    girlHitNum = row.girlHitNum;
    failHitNum = row.failHitNum;
    return true;
}
