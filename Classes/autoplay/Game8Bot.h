// The bot of the template game: it taps the button once it has seen it.
#pragma once

#include "autoplay/SceneBot.h"

class Game8Bot : public SceneBot {
  protected:
    Gesture decide() override;
};
