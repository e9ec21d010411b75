// The difficulty record of game 4 (hitting the child in the bath) for one level.
#pragma once

#include "view/data/LevelData.h"

class LevelData4 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData4* create(int level);
    bool init(int level);

    /// Hits needed to win.
    int getPassHitNum() const { return passHitNum; }
    /// Seconds lost when ZIB is hit.
    int getZibReduceTime() const { return zibReduceTime; }
    /// Seconds for the child to rise out of the water; sinking takes 2/3 of it.
    float getOutSpeed() const { return outSpeed; }
    /// Number of waves.
    int getWavesTotal() const { return wavesTotal; }

  private:
    int passHitNum = 0;
    int zibReduceTime = 0;
    float outSpeed = 0;
    int wavesTotal = 0;
};
