// The difficulty record of game 6 (saving heroes from the fire) for one stage 6 level.
#pragma once

#include "view/data/LevelData.h"

class LevelData6 : public LevelData {
  public:
    /// An autoreleased record filled from the table row of `level`.
    static LevelData6* create(int level);
    bool init(int level);

    /// Seconds between two rounds of fire.
    float getFireInterval() const { return fireInterval; }
    /// Heroes at the start.
    int getHeroCount() const { return heroCount; }
    /// Seconds of the flight of a flame thrown from the centre.
    float getFireFlightTime() const { return fireFlightTime; }
    /// Heroes that must survive.
    int getHeroKeepCount() const { return heroKeepCount; }
    /// Seconds of one walk step of a hero.
    float getHeroWalkTime() const { return heroWalkTime; }

  private:
    float fireInterval = 0;
    int heroCount = 0;
    float fireFlightTime = 0;
    int heroKeepCount = 0;
    float heroWalkTime = 0;
};
