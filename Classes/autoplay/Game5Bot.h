// The bot of game 5: it holds the finger as long as the throw's depth needs and lifts it when the
// item will meet Y where he is about to stand, clear of ZIB.
#pragma once

#include "autoplay/SceneBot.h"

class Game5Bot : public SceneBot {
  protected:
    Gesture decide() override;
};
