// What every game's difficulty record shares: the level it was made for and the round's play time.
#pragma once

#include "engine/object.h"

class LevelData : public zen::Object {
  public:
    /// The level this record was made for.
    int getLevel() const { return level; }
    /// The round's play time in whole seconds, given to the countdown clock.
    int getTimeTotal() const { return timeTotal; }

  protected:
    /// Row 0..4 of a five-row table for level 1..5; levels outside are never asked for and take the
    /// nearest row.
    static int rowOfLevel(int level) { return level < 1 ? 0 : level > 5 ? 4 : level - 1; }
    /// Row 1..5 of a table whose row 0 holds the values of any other level (0 = stage not opened).
    static int rowOfStageLevel(int level) { return level >= 1 && level <= 5 ? level : 0; }

    int level = 0;
    int timeTotal = 0;
};
