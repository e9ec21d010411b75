// The fixture of the game 4 tests: game 4 started from a prepared record, risers raised where a test
// wants them, and taps in the water as a finger makes them.
#pragma once

#include "common/CutSprite.h"
#include "engine/sprite_frame.h"
#include "support/round_fixture.h"
#include "view/data/LevelData4.h"
#include "view/game/GameView4.h"

class Game4Test : public RoundFixture<GameView4, 4> {
  protected:
    /// Play has begun with no riser of its own: only the test's ones rise.
    GameView4* startQuiet(std::initializer_list<RecordEdit> edits) {
        GameView4* view = startGame(edits);
        if (!view) return nullptr;
        view->unschedule(ZEN_TIMER(GameView4::generatePoint));
        runSeconds(3);
        return view;
    }
    /// The riser's splash, the wait under water, then its rise to the top.
    void raise(void (GameView4::*generate)(zen::Vec2), zen::Vec2 hole, float riseTime) {
        (game()->*generate)(hole);
        runSeconds(1.8f + riseTime + 0.04f);
    }
    /// The child rises at `hole` and a tap throws at it; the item has landed afterwards.
    void hitChild(zen::Vec2 hole) {
        raise(&GameView4::generateChild, hole, game()->getLevelData()->getOutSpeed());
        tap(hole.x, hole.y + 12);
        runSeconds(0.46f);
    }
    /// The small splashes (scale 0.4) on the bath.
    int smallSplashes() const {
        int count = 0;
        for (zen::Node* child : game()->getChildren()) {
            auto* sprite = dynamic_cast<zen::Sprite*>(child);
            if (sprite && !dynamic_cast<CutSprite*>(sprite) && sprite->getDisplayFrame() &&
                sprite->getDisplayFrame()->getName().rfind("waveOut/", 0) == 0 && sprite->getScale() < 0.5f)
                ++count;
        }
        return count;
    }
};
