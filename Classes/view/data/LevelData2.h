// The difficulty record of game 2 (throwing through the sliding doors) for one level.
#pragma once

#include "view/data/LevelData.h"

class LevelData2 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData2* create(int level);
    bool init(int level);

    /// Items left at the start of the round.
    int getChickCount() const { return chickCount; }
    /// Hits needed to win.
    int getPassHitNum() const { return passHitNum; }
    /// Seconds lost when ZIB is hit.
    int getZibTimeReduce() const { return zibTimeReduce; }
    /// Seconds of the door's opening or closing move.
    float getDoorOpenSpeed() const { return doorOpenSpeed; }
    /// Seconds the door stays open.
    float getDoorOpenedTime() const { return doorOpenedTime; }
    /// Seconds the door stays closed.
    float getDoorClosedTime() const { return doorClosedTime; }

  private:
    int chickCount = 0;
    int passHitNum = 0;
    int zibTimeReduce = 0;
    float doorOpenSpeed = 0;
    float doorOpenedTime = 0;
    float doorClosedTime = 0;
};
