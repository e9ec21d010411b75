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
    /// `eachFrame` runs before every frame; `touched`, when given, gets every touch with its game time.
    bool playWithBot(float limitSeconds, float reaction = SceneBot::DEFAULT_REACTION,
                     const std::function<void()>& eachFrame = nullptr,
                     std::vector<std::pair<double, BotTouch>>* touched = nullptr) {
        AutoPlay player(reaction);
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
    /// The first button among `root`'s children showing `frame`, or null.
    static Button* buttonIn(zen::Node* root, const std::string& frame) {
        for (zen::Node* child : root->getChildren())
            if (auto* button = dynamic_cast<Button*>(child))
                if (button->getFrameName() == frame) return button;
        return nullptr;
    }
};
