// The difficulty record of game 7 (shielding the hero from thrown weapons) for one stage 7 level.
#pragma once

#include "view/data/LevelData.h"

class LevelData7 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData7* create(int level);
    bool init(int level);

    /// Life of each girl (targets 0 and 2).
    int getTargetLife() const { return targetLife; }
    /// Life of the hero (target 1).
    int getMiddleTargetLife() const { return middleTargetLife; }
    /// Most items of one hand in the air at once.
    int getItemsPerHand() const { return itemsPerHand; }
    /// Seconds between two throwing decisions of a hand.
    float getSpotInterval() const { return spotInterval; }
    /// Seconds an item flies.
    float getItemFlightTime() const { return itemFlightTime; }

  private:
    int targetLife = 0;
    int middleTargetLife = 0;
    int itemsPerHand = 0;
    float spotInterval = 0;
    float itemFlightTime = 0;
};
