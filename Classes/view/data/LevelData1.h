// The difficulty record of game 1 (dodging the thrown chicks) for one level.
#pragma once

#include "view/data/LevelData.h"

class LevelData1 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData1* create(int level);
    bool init(int level);

    /// Most chicks in flight at once.
    int getChickCountMax() const { return chickCountMax; }
    /// Flight time of a chick, seconds.
    float getFlyTime() const { return flyTime; }
    /// Hits in a row that push ZIB one step back.
    int getBackTimes() const { return backTimes; }

  private:
    int chickCountMax = 0;
    float flyTime = 0;
    int backTimes = 0;
};
