// The fixture of a game's round tests: the game started from a prepared record as `--start gameN`
// does, frames until a condition, a bot playing (and the hint tapped away) until the round's dialog,
// and the saved check points.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <initializer_list>
#include <string>

#include "autoplay/AutoPlay.h"
#include "autoplay/AutoPlayer.h"
#include "engine/director.h"
#include "gamebase/game_scene_test.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"

template <class View, int GameId>
class RoundFixture : public GameSceneTest {
  public:
    /// The record with the game's teaching hint already shown at every level.
    static RecordEdit hintShown() {
        return [](GameInfo& info) {
            for (int level = 1; level <= 5; ++level)
                if (CheckPointInfo* entry = info.getCheckPointInfo(level, GameId))
                    entry->isShouldHint = false;
        };
    }

  protected:
    /// Boots on the record and opens the game as `--start gameN` does.
    View* startGame(std::initializer_list<RecordEdit> edits) {
        prepareRecord(edits);
        boot();
        EXPECT_TRUE(startAt("game" + std::to_string(GameId)));
        return game();
    }
    View* game() const { return find<View>(); }

    /// Frames until `done` holds, at most `limitSeconds`; true when it held.
    template <class Done>
    bool runUntil(Done done, float limitSeconds) {
        for (float t = 0; t < limitSeconds; t += 0.02f) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
    /// `bot` plays (the hint is tapped away) until the round's dialog is up; false on time-out.
    bool playWithBot(AutoPlayer& bot, float limitSeconds) {
        if (const GameDef* def = findGameDef(GameId)) bot.setGamePicture(def->botPicture);
        return runUntil(
            [&] {
                View* view = game();
                if (view && view->isEndDiagShown()) return true;
                zen::Scene* scene = zen::Director::shared().getRunningScene();
                if (hintShowing()) {
                    if (zen::Director::shared().getFrameCount() % 15 == 0) tap(240, 160);
                } else if (view && !view->isOver() && !view->isPaused() && bot.canPlay(scene)) {
                    AutoPlay::deliver(bot.touchesFor(scene));
                }
                return false;
            },
            limitSeconds);
    }
    /// The saved check point entry `level` x 20 + `gameId`, or null.
    Json::Value savedCheckPoint(int level, int gameId) const {
        const Json::Value record = savedRecord();
        for (const Json::Value& entry : record["cpis"])
            if (entry["id"].asInt() == level * 20 + gameId) return entry;
        return Json::Value();
    }
};
