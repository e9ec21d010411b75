// The bot of game 5: it holds the finger as long as the throw's depth needs and lifts it when the
// item will meet Y where he is about to stand, clear of ZIB.
#pragma once

#include "autoplay/SceneBot.h"

class Game5Bot : public SceneBot {
  public:
    /// For the table of games.
    static std::unique_ptr<AutoPlayer> make();
    /// The stage of game 5 is on screen.
    bool canPlay(zen::Scene* scene) const override;

  protected:
    Gesture decide() override;
};
