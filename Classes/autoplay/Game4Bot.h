// The bot of game 4: it taps the water where the child has risen, keeps its throws clear of ZIB,
// and takes the coins when no child is up.
#pragma once

#include "autoplay/PacedBot.h"
#include "engine/geometry.h"

class GameView4;

class Game4Bot : public PacedBot {
  public:
    static constexpr int FINGER = 93;

    explicit Game4Bot(float reaction = DEFAULT_REACTION);
    bool canPlay(zen::Scene* scene) const override;

  protected:
    void look(zen::Scene* scene, float now, bool mayAct) override;

  private:
    /// What the bot reads off the drawn bath.
    struct Seen {
        bool child = false;
        zen::Vec2 childHole;
        bool coin = false;
        zen::Vec2 coinHole;
    };
    /// True when an item thrown now at `target` would meet ZIB, as he is drawn now, on its way.
    static bool meetsZib(const GameView4& game, zen::Vec2 target);

    Sight<Seen> sight;
    zen::Vec2 lastTarget;
    float lastThrow = -10;
};
