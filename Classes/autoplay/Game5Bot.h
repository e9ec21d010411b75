// The bot of game 5: it holds the finger as long as the throw's depth needs and lifts it when the
// item will meet Y where he is about to stand, clear of ZIB.
#pragma once

#include "autoplay/PacedBot.h"
#include "engine/geometry.h"

class GameView5;

class Game5Bot : public PacedBot {
  public:
    static constexpr int FINGER = 94;

    explicit Game5Bot(float reaction = DEFAULT_REACTION);
    bool canPlay(zen::Scene* scene) const override;

    /// What the bot reads off a drawn dancer: where it stands and which frame it shows.
    struct Dancer {
        float x = 0;
        float y = 0;
        /// The frame's name (cut to fit), copied so that a look costs no allocation.
        char frame[48] = {};
        bool visible = false;
    };
    /// What the bot sees of the stage at one moment.
    struct Seen {
        Dancer y, zib, girls[3];
        float handX = 0;
        int power = 0;
        bool flying = false;
    };

  protected:
    void look(zen::Scene* scene, float now, bool mayAct) override;

  private:
    Sight<Seen> sight;
    Sight<Seen> older;
};
