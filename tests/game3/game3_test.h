// The fixture of the game 3 tests: the real app on the headless host, game 3 started from a prepared
// record, swipes as a finger makes them, chicks lobbed at chosen points, and the bot driving rounds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/SceneBot.h"
#include "engine/director.h"
#include "gamebase/game_scene_test.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/game/GameView3.h"

class Game3Test : public GameSceneTest {
  public:
    /// The record with the teaching hint of game 3 already shown at every level.
    static RecordEdit hintShown() {
        return [](GameInfo& info) {
            for (int level = 1; level <= 5; ++level)
                if (CheckPointInfo* entry = info.getCheckPointInfo(level, 3)) entry->isShouldHint = false;
        };
    }

  protected:
    /// Boots on the record and opens game 3 as `--start game3` does.
    GameView3* startGame3(std::initializer_list<RecordEdit> edits) {
        prepareRecord(edits);
        boot();
        EXPECT_TRUE(startAt("game3"));
        return game();
    }
    GameView3* game() const { return find<GameView3>(); }

    /// A finger lifted `dx` points beside where it went down, in the middle of the water.
    void swipeBy(float dx) {
        down(1, 240, 200);
        runFrames(1);
        up(1, 240 + dx, 200);
        runFrames(1);
    }
    /// Swipes until ZIB is in `lane` (open lanes only), then lets his move end.
    void moveTo(int lane) {
        for (int i = 0; i < 3 && game()->getLane() != lane; ++i) swipeBy(game()->getLane() < lane ? 30 : -30);
        runSeconds(0.25f);
    }
    /// The hand throws nothing more on its own.
    void stopThrowing() { game()->unschedule(ZEN_TIMER(GameView3::checkUpdate)); }
    /// A chick lobbed at spot `entry`, run until it has come down.
    void lobAt(int entry) {
        game()->lobChick(game()->getSpot(entry));
        runSeconds(0.62f);
    }
    /// Lobs at the girl's landing point, ZIB elsewhere, until she leaves.
    void sendAway(int girl) {
        if (game()->getLane() == girl) moveTo(girl == 0 ? 2 : 0);
        while (game()->getGirlHitsLeft(girl) > 0) lobAt(GameView3::LANDING_SPOT + girl);
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
};
