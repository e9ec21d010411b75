// The fixture of the game 1 tests: the real app on the headless host, game 1 started from a prepared
// record, swipes as a finger makes them, and the bot driving whole rounds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
    /// Lets the bot play (and dismiss the hint) until the round's dialog is up; false on time-out.
    /// `eachFrame` sees the game before every frame.
    /// `reaction` is the bot's reaction time; `touched`, when given, gets every touch with its game time.
    bool playWithBot(float limitSeconds, const std::function<void(GameView&)>& eachFrame = nullptr,
                     float reaction = SceneBot::DEFAULT_REACTION,
                     std::vector<std::pair<double, BotTouch>>* touched = nullptr) {
        AutoPlay player(reaction);
        return runUntil(
            [&] {
                GameView* view = game();
                if (view && view->isEndDiagShown()) return true;
                if (view && eachFrame) eachFrame(*view);
                const std::vector<BotTouch> touches =
                    player.touchesFor(zen::Director::shared().getRunningScene());
                if (touched)
                    for (const BotTouch& touch : touches)
                        touched->push_back({zen::Director::shared().getTotalTime(), touch});
                AutoPlay::deliver(touches);
                return false;
            },
            limitSeconds);
    }
    /// Game 1 at `level` from a fresh start with the hint already shown, played by a bot of this
    /// reaction time on this seed; true when the round is won.
    bool botWins(int level, float reaction, long seed) {
        prepareRecord({records::gameLevel(level), hintShown()});
        boot();
        if (!startAt("game1")) return false;
        srand48(seed);
        settle();
        const float limit = 160;
        return playWithBot(limit, nullptr, reaction) && game()->isOver() &&
               !game()->getFailDiag()->isVisible() && game()->getAddUpDiag()->isVisible();
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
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
