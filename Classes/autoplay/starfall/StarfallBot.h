// The template game's bot: it drags the basket under the lowest star it sees, a reaction late and with
// a person's aim (the player model), and waits to see where its last drag left the basket.
#pragma once

#include "autoplay/SceneBot.h"

class StarfallBot : public SceneBot {
  protected:
    Gesture decide() override;
};
