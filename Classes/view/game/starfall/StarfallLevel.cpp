// The level rows of the template game.
#include "view/game/starfall/StarfallLevel.h"

namespace {

struct Row {
    int timeTotal;
    int goal;
    float fallSpeed;
    float spawnEvery;
    int rockShare;
    int rockPenalty;
};

// One row per level, 1..5: more stars to catch, falling faster, among more rocks.
const Row kRows[] = {
    {40, 8, 90, 1.2f, 0, 3},    {40, 10, 110, 1.1f, 10, 3}, {38, 10, 130, 1.0f, 20, 4},
    {36, 12, 150, 0.9f, 25, 4}, {35, 12, 170, 0.8f, 25, 5},
};

}  // namespace

StarfallLevel* StarfallLevel::create(int level) {
    return zen::createAutoreleased<StarfallLevel>(level);
}

bool StarfallLevel::init(int level) {
    this->level = level;
    const Row& row = kRows[rowOfLevel(level)];
    timeTotal = row.timeTotal;
    goal = row.goal;
    fallSpeed = row.fallSpeed;
    spawnEvery = row.spawnEvery;
    rockShare = row.rockShare;
    rockPenalty = row.rockPenalty;
    return true;
}
