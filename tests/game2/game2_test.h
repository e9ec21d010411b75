// The fixture of the game 2 tests: the real app on the headless host, game 2 started from a prepared
// record, a finger held for a number of frames (one power step each), and the bot driving whole rounds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/SceneBot.h"
#include "common/ProgressBar.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "gamebase/game_scene_test.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/game/GameView2.h"

class Game2Test : public GameSceneTest {
  public:
    /// The record with the teaching hint of game 2 already shown at every level.
    static RecordEdit hintShown() {
        return [](GameInfo& info) {
            for (int level = 1; level <= 5; ++level)
                if (CheckPointInfo* entry = info.getCheckPointInfo(level, 2)) entry->isShouldHint = false;
        };
    }

  protected:
    /// Where the test's finger rests: the top middle of the field, clear of every button.
    static constexpr float FINGER_X = 240, FINGER_Y = 200;

    /// Boots on the record and opens game 2 as `--start game2` does.
    GameView2* startGame2(std::initializer_list<RecordEdit> edits) {
        prepareRecord(edits);
        boot();
        EXPECT_TRUE(startAt("game2"));
        return game();
    }
    GameView2* game() const { return find<GameView2>(); }

    /// A finger held for `frames` frames (the power rises one step a frame from empty), then lifted.
    void releaseWithPower(int frames) {
        down(1, FINGER_X, FINGER_Y);
        runFrames(frames);
        up(1, FINGER_X, FINGER_Y);
        runFrames(1);
    }
    /// A weak throw, run until it has landed.
    void throwWeak() {
        releaseWithPower(3);
        runUntil([&] { return game()->getItems()->count() == 0; }, 1);
    }
    /// Holds a finger until `ready` holds (checked every frame while held), then lifts it; false when
    /// it did not within `limitSeconds`.
    bool releaseWhen(const std::function<bool(GameView2&)>& ready, float limitSeconds) {
        down(1, FINGER_X, FINGER_Y);
        runFrames(1);
        const bool met = runUntil([&] { return ready(*game()); }, limitSeconds);
        up(1, FINGER_X, FINGER_Y);
        runFrames(1);
        return met;
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
    /// The hand's distance from the middle of the picture.
    static float handOffset(GameView2& view) { return std::fabs(view.getHand()->getPositionX() - 240); }
};
