// The template game: one button, and a tap on it wins the round. It is built into the test build only,
// to show (and prove, every CI run) what a game needs: its scene on BaseGame, its bot and one entry in
// the table of games. Copy these files to start a new game.
#pragma once

#include "view/game/BaseGame.h"

namespace zen {
class Scene;
}

/// The scene layer of the template game.
class GameView8 : public BaseGame {
  public:
    using BaseGame::init;
    /// The teaching hint (the shipped games keep theirs in the text table).
    static const char* const HINT_TEXT;
    /// Seconds on the clock; the round is lost when they run out.
    static constexpr int TIME_TOTAL = 20;

    /// A new scene holding one GameView8 (autoreleased).
    static zen::Scene* createScene();
    static GameView8* create();
    bool init() override;

    /// The button: a tap while playing wins.
    void onBtnWin(void* data);
    /// Nothing to add: the base has put SexyLady's seconds on the clock.
    void onBtnUseSkill(MagicInfo* skill) override;

  protected:
    int getGameId() const override { return 8; }
    void onStartPlay() override {}
};
