// The difficulty record of game 3 (shielding the three girls) for one level.
#pragma once

#include "view/data/LevelData.h"

class LevelData3 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData3* create(int level);
    bool init(int level);

    /// Hits each girl takes.
    int getGirlHitNum() const { return girlHitNum; }
    /// Hits on ZIB that lose the round.
    int getFailHitNum() const { return failHitNum; }

  private:
    int girlHitNum = 0;
    int failHitNum = 0;
};
