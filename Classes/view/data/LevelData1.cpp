// The fixed difficulty table of game 1 (dodging the thrown chicks).
#include "view/data/LevelData1.h"

namespace {

struct Row {
    int timeTotal;
    int chickCountMax;
    float flyTime;
    int backTimes;
};

// One row per level, 1..5.
const Row kRows[] = {
    {150, 2, 1.2f, 3}, {100, 2, 1.0f, 3}, {90, 2, 0.6f, 2}, {70, 2, 0.4f, 1}, {50, 1, 0.2f, 1},
};

}  // namespace

LevelData1* LevelData1::create(int level) {
    return zen::createAutoreleased<LevelData1>(level);
}

bool LevelData1::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    chickCountMax = row.chickCountMax;
    flyTime = row.flyTime;
    backTimes = row.backTimes;
    return true;
}
