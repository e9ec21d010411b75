// The player's progress in one game at one level: opened, best score, teaching hint still due.
#pragma once

#include "engine/object.h"

class CheckPointInfo : public zen::Object {
  public:
    /// An autoreleased entry for key `id` (level x 20 + game); note the argument order.
    static CheckPointInfo* create(int id, bool isOpened, bool isShouldHint, int score);
    bool init(int id, bool isOpened, bool isShouldHint, int score);

    /// The game can be played.
    bool isOpened = false;
    /// The best score reached.
    int score = 0;
    /// The game's teaching hint is still to be shown.
    bool isShouldHint = true;
    /// The key: level x 20 + game.
    int id = 0;
};
