// What the game scene tests share: tapping a node where it is on screen and finding a button by its
// picture.
#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/SceneBot.h"
#include "common/Button.h"
#include "engine/director.h"
#include "support/game_harness.h"
#include "view/CheckPoint.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

class GameSceneTest : public GameHarness {
  protected:
    /// Taps the node's anchor point where it is on screen.
    void tapNode(zen::Node* node) {
        ASSERT_NE(node, nullptr);
        const zen::Vec2 point = node->convertToWorldSpaceAR(zen::Vec2());
        tap(point.x, point.y);
    }
    /// Frames until `done` holds, at most `limitSeconds` of game time; true when it held.
    template <class Done>
    bool runUntil(Done done, float limitSeconds) {
        for (float t = 0; t < limitSeconds; t += 0.02f) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    /// Lets the bots play (and dismiss the hint) until the round's dialog is up; false on time-out.
    /// `eachFrame` runs before every frame; `touched`, when given, gets every touch with its game time;
    /// `skill` is the bots' player model (see PlayerModel).
    bool playWithBot(float limitSeconds, float reaction = SceneBot::DEFAULT_REACTION,
                     const std::function<void()>& eachFrame = nullptr,
                     std::vector<std::pair<double, BotTouch>>* touched = nullptr,
                     float skill = PlayerModel::DEFAULT_SKILL) {
        AutoPlay player(reaction, skill);
        return runUntil(
            [&] {
                BaseGame* game = find<BaseGame>();
                if (game && game->isEndDiagShown()) return true;
                if (eachFrame) eachFrame();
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
    /// The round on screen has ended in the tally.
    bool tallyShown() const {
        BaseGame* game = find<BaseGame>();
        return game && game->isWon() && game->getAddUpDiag()->isVisible();
    }
    /// The saved check point entry `level` x 20 + `game` (null when absent).
    Json::Value savedCheckPoint(int level, int gameId) const {
        const Json::Value record = savedRecord();
        for (const Json::Value& entry : record["cpis"])
            if (entry["id"].asInt() == level * 20 + gameId) return entry;
        return Json::Value();
    }
    /// A round of `gameId` won at `level` with `score` is in the record with its coins on top of
    /// `goldBefore` and the next game opened; the tally's back button then shows both in the selector.
    void expectWinSavedAndShown(BaseGame* view, int level, int gameId, int score, int goldBefore) {
        EXPECT_EQ(store().getCoin(), goldBefore + view->getCoinCount());
        EXPECT_EQ(savedGameInfo()["gold"].asInt(), goldBefore + view->getCoinCount());
        EXPECT_EQ(savedCheckPoint(level, gameId)["score"].asInt(), score);
        EXPECT_TRUE(savedCheckPoint(level, gameId + 1)["isOpened"].asBool());
        EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");

        tapNode(buttonIn(view->getAddUpDiag(), "selector/back_01.png"));
        settle();
        ASSERT_EQ(sceneLayerType(), "GameSelector");
        EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
        int tilesSeen = 0;
        for (CheckPoint* tile : findAll<CheckPoint>()) {
            if (tile->getCheckPointId() == gameId) {
                ++tilesSeen;
                EXPECT_EQ(tile->getScore(), score);
            }
            if (tile->getCheckPointId() == gameId + 1) {
                ++tilesSeen;
                EXPECT_TRUE(tile->isOpened());
            }
        }
        EXPECT_EQ(tilesSeen, 2);
        EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
    }
    /// The first button among `root`'s children showing `frame`, or null.
    static Button* buttonIn(zen::Node* root, const std::string& frame) {
        for (zen::Node* child : root->getChildren())
            if (auto* button = dynamic_cast<Button*>(child))
                if (button->getFrameName() == frame) return button;
        return nullptr;
    }
};
