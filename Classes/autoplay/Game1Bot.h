// The bot of game 1: it swipes ZIB out of the lanes the chicks fly into and onto the coins.
#pragma once

#include "autoplay/AutoPlayer.h"

class GameView;

class Game1Bot : public AutoPlayer {
  public:
    /// Touch id of the bot's finger (kept apart from the mouse's 0).
    static constexpr int FINGER = 91;

    /// The game 1 layer of the scene, or null.
    static GameView* findGame(zen::Scene* scene);
    bool canPlay(zen::Scene* scene) const override;
    std::vector<BotTouch> touchesFor(zen::Scene* scene) override;

    /// The lane the bot wants ZIB in now (his own when nothing threatens him and no coin waits).
    static int chooseLane(const GameView& game);
    /// True when a chick that has not yet flown past ZIB's step flies in `lane`.
    static bool isThreatened(const GameView& game, int lane);
};
