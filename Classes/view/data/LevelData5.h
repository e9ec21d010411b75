// The difficulty record of game 5 (throwing at Y) for one level.
#pragma once

#include "view/data/LevelData.h"

class LevelData5 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData5* create(int level);
    bool init(int level);

    /// Y's blood.
    int getBloodTotal() const { return bloodTotal; }
    /// Hits each girl takes.
    int getGirlHitNum() const { return girlHitNum; }
    /// Seconds lost when ZIB is hit.
    int getZibReduceTime() const { return zibReduceTime; }

  private:
    int bloodTotal = 0;
    int girlHitNum = 0;
    int zibReduceTime = 0;
};
