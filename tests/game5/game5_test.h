// The fixture of the game 5 tests: game 5 started from a prepared record, the stage held still where
// a test needs exact places, and throws charged by a finger held for a number of ticks.
#pragma once

#include "common/ProgressBar.h"
#include "engine/sprite.h"
#include "support/round_fixture.h"
#include "view/data/LevelData5.h"
#include "view/game/GameView5.h"

class Game5Test : public RoundFixture<GameView5, 5> {
  protected:
    /// Where a held stage puts ZIB: out of the way of throws from the middle.
    static constexpr float ZIB_ASIDE = 420;

    /// Play has begun; Y stands at his home, ZIB aside, the hand in the middle; no coins come.
    GameView5* startStill(std::initializer_list<RecordEdit> edits) {
        GameView5* view = startGame(edits);
        if (!view) return nullptr;
        view->unschedule(ZEN_TIMER(GameView5::checkUpdate));
        hold(view->getY(), zen::Vec2(240, 200));
        hold(view->getZib(), zen::Vec2(ZIB_ASIDE, 190));
        hold(view->getHand(), zen::Vec2(240, view->getHand()->getPositionY()));
        return view;
    }
    static void hold(zen::Sprite* sprite, zen::Vec2 at) {
        sprite->stopAllActions();
        sprite->setPosition(at);
    }
    /// A finger rests for `ticks` frames and lifts; true when an item left the hand.
    bool throwAfter(int ticks) {
        const size_t before = game()->getItems()->count();
        down(1, 240, 160);
        runFrames(ticks);
        up(1, 240, 160);
        return game()->getItems()->count() > before;
    }
    /// A throw (27 ticks: Y's depth) that meets Y at his home, or whatever stands in front of him, and
    /// its landing. A hit Y dances on: he is put back first.
    void throwAtY(int ticks = 27) {
        hold(game()->getY(), zen::Vec2(240, 200));
        throwAfter(ticks);
        runSeconds(0.42f);
    }
    int bloodLeft() const { return game()->getBlood()->getProgress(); }
};
