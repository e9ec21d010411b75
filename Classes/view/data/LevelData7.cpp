// The fixed difficulty table of game 7 (shielding the hero from thrown weapons).
#include "view/data/LevelData7.h"

namespace {

struct Row {
    int timeTotal;
    int targetLife;
    int middleTargetLife;
    int itemsPerHand;
    float spotInterval;
    float itemFlightTime;
};

// Row 0 is for a stage level outside 1..5; rows 1..5 for levels 1..5.
const Row kRows[] = {
    {60, 30, 60, 1, 1.2f, 1.6f},  {80, 15, 10, 1, 1.4f, 1.4f},  {100, 15, 10, 1, 1.2f, 1.4f},
    {110, 10, 10, 1, 1.2f, 1.2f}, {130, 10, 10, 2, 1.2f, 1.1f}, {155, 10, 10, 2, 1.1f, 1.0f},
};

}  // namespace

LevelData7* LevelData7::create(int level) {
    return zen::createAutoreleased<LevelData7>(level);
}

bool LevelData7::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfStageLevel(level)];
    timeTotal = row.timeTotal;
    targetLife = row.targetLife;
    middleTargetLife = row.middleTargetLife;
    itemsPerHand = row.itemsPerHand;
    spotInterval = row.spotInterval;
    itemFlightTime = row.itemFlightTime;
    return true;
}
