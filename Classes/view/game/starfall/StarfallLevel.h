// The difficulty record of the template game (catching falling stars) for one level.
#pragma once

#include "view/data/LevelData.h"

class StarfallLevel : public LevelData {
  public:
    /// An autoreleased record filled from the row of `level` (1..5).
    static StarfallLevel* create(int level);
    bool init(int level);

    /// Stars to catch for the win.
    int getGoal() const { return goal; }
    /// Falling speed, points a second.
    float getFallSpeed() const { return fallSpeed; }
    /// Seconds between two falling things.
    float getSpawnEvery() const { return spawnEvery; }
    /// Percent of falling things that are rocks.
    int getRockShare() const { return rockShare; }
    /// Seconds a caught rock takes off the clock.
    int getRockPenalty() const { return rockPenalty; }

  private:
    int goal = 0;
    float fallSpeed = 0;
    float spawnEvery = 1;
    int rockShare = 0;
    int rockPenalty = 0;
};
