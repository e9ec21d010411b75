// The fixed difficulty table of game 6 (saving heroes from the fire).
#include "view/data/LevelData6.h"

namespace {

struct Row {
    int timeTotal;
    float fireInterval;
    int heroCount;
    float fireFlightTime;
    int heroKeepCount;
    float heroWalkTime;
};

// Row 0 is for a stage level outside 1..5; rows 1..5 for levels 1..5.
const Row kRows[] = {
    {60, 10.0f, 6, 3.0f, 2, 3.0f}, {60, 10.0f, 8, 3.0f, 2, 3.0f}, {90, 10.0f, 8, 3.0f, 2, 3.0f},
    {120, 8.0f, 8, 3.0f, 4, 3.0f}, {130, 7.0f, 8, 3.0f, 5, 3.0f}, {150, 7.0f, 8, 3.0f, 6, 3.0f},
};

}  // namespace

LevelData6* LevelData6::create(int level) {
    return zen::createAutoreleased<LevelData6>(level);
}

bool LevelData6::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfStageLevel(level)];
    timeTotal = row.timeTotal;
    fireInterval = row.fireInterval;
    heroCount = row.heroCount;
    fireFlightTime = row.fireFlightTime;
    heroKeepCount = row.heroKeepCount;
    heroWalkTime = row.heroWalkTime;
    return true;
}
