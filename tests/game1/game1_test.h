// The fixture of the game 1 tests: the real app on the headless host, game 1 started from a prepared
// record, swipes as a finger makes them, and the bot driving whole rounds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "gamebase/game_scene_test.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/game/GameView.h"

class Game1Test : public GameSceneTest {
  protected:
    /// The record with the teaching hint of game 1 already shown at every level.
    static RecordEdit hintShown() {
        return [](GameInfo& info) {
            for (int level = 1; level <= 5; ++level)
                if (CheckPointInfo* entry = info.getCheckPointInfo(level, 1)) entry->isShouldHint = false;
        };
    }
    /// Boots on the record and opens game 1 as `--start game1` does; play has begun unless its hint is due.
    GameView* startGame1(std::initializer_list<RecordEdit> edits) {
        prepareRecord(edits);
        boot();
        EXPECT_TRUE(startAt("game1"));
        return game();
    }
    GameView* game() const { return find<GameView>(); }

    /// A finger lifted `dx` points beside where it went down, in the middle of the field.
    void swipeBy(float dx) {
        down(1, 240, 160);
        runFrames(1);
        up(1, 240 + dx, 160);
        runFrames(1);
    }
    /// Frames until `done` holds, at most `limitSeconds`; true when it held.
    template <class Done>
    bool runUntil(Done done, float limitSeconds) {
        for (float t = 0; t < limitSeconds; t += 0.02f) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    /// Lets the bot play (and dismiss the hint) until the round's dialog is up; false on time-out.
    /// `eachFrame` sees the game before every frame.
    bool playWithBot(float limitSeconds, const std::function<void(GameView&)>& eachFrame = nullptr) {
        AutoPlay player;
        return runUntil(
            [&] {
                GameView* view = game();
                if (view && view->isEndDiagShown()) return true;
                if (view && eachFrame) eachFrame(*view);
                AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
                return false;
            },
            limitSeconds);
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
    /// The saved check point entry `level` x 20 + `game`, or null.
    Json::Value savedCheckPoint(int level, int gameId) const {
        const Json::Value record = savedRecord();
        for (const Json::Value& entry : record["cpis"])
            if (entry["id"].asInt() == level * 20 + gameId) return entry;
        return Json::Value();
    }
    /// A chick that ends its flight now (hit or dodged), as the scene's own landings do.
    void land(bool hit) {
        zen::Sprite* chick = zen::Sprite::createWithFrameName("chick.png");
        ASSERT_NE(chick, nullptr);
        game()->addChild(chick, 3, game()->getLane());
        game()->onLanding(chick, hit);
    }
    /// Stops the hand's throws so only the test's landings count.
    void stopThrowing() { game()->unschedule(ZEN_TIMER(GameView::checkUpdate)); }
};
