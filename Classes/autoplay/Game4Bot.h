// The bot of game 4: it taps the water where the child has risen out of his hole, keeps its throws
// clear of ZIB, and takes the coins when no child is up.
#pragma once

#include <map>

#include "autoplay/SceneBot.h"

class Game4Bot : public SceneBot {
  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    /// The line each riser (by sprite) rises out of: where the big splash of its rise was seen, or
    /// where it came to rest.
    std::map<const void*, zen::Vec2> holes;
    /// Where each riser was last seen, to tell when it has stopped.
    std::map<const void*, zen::Vec2> lastAt;
    zen::Vec2 lastTarget;
    double lastThrow = -10;
};
