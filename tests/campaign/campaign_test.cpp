// A whole game level with the bots: from a fresh save, games 1 to 5 of the table are played in order
// from the selector; winning game 5 raises the game level, and the selector tells of it once.
#include <gtest/gtest.h>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "engine/label.h"
#include "gamebase/game_scene_test.h"
#include "view/CheckPoint.h"
#include "view/ConfirmDiag.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/game/BaseGame.h"

namespace {

class CampaignTest : public GameSceneTest {
  protected:
    CheckPoint* tile(int id) const {
        for (CheckPoint* each : findAll<CheckPoint>())
            if (each->getCheckPointId() == id) return each;
        return nullptr;
    }
    static std::string dialogText() {
        ConfirmDiag* diag = ConfirmDiag::sharedDiag();
        return diag->isShown() ? diag->getTextLabel()->getString() : "";
    }
    /// The bots play (and tap the hint away) until the round's dialog is up; false on time-out.
    bool playToTheEnd(float limitSeconds) {
        AutoPlay player;
        for (float t = 0; t < limitSeconds; t += 0.02f) {
            BaseGame* game = find<BaseGame>();
            if (game && game->isEndDiagShown()) return true;
            AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
            runFrames(1);
        }
        return false;
    }
    Json::Value savedCheckPoint(int level, int game) const {
        const Json::Value record = savedRecord();
        for (const Json::Value& entry : record["cpis"])
            if (entry["id"].asInt() == level * 20 + game) return entry;
        return Json::Value();
    }
};

TEST_F(CampaignTest, TheBotsPassTheFirstLevelFromAFreshSave) {
    for (int id = 1; id <= 5; ++id) ASSERT_NE(findGameDef(id), nullptr) << "game " << id << " is missing";

    prepareRecord({});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE("game " + std::to_string(id));
        ASSERT_EQ(sceneLayerType(), "GameSelector");
        // Nothing to tell before the level is passed.
        EXPECT_EQ(dialogText(), "");
        CheckPoint* next = tile(id);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isOpened());
        if (id < 5) {
            ASSERT_NE(tile(id + 1), nullptr);
            EXPECT_FALSE(tile(id + 1)->isOpened());
        }
        tapNode(next);
        runFrames(1);
        settle();
        BaseGame* game = find<BaseGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(playToTheEnd(300));
        ASSERT_TRUE(game->isWon());
        EXPECT_GT(savedCheckPoint(1, id)["score"].asInt(), 0);
        EXPECT_EQ(savedGameInfo()["level"].asInt(), id < 5 ? 1 : 2);
        runSeconds(0.4f);
        tapNode(buttonIn(game->getAddUpDiag(), "selector/back_01.png"));
        runFrames(1);
        settle();
    }
    // Game 5's win passed the level: level 2, its first game open, the pass notice due once.
    EXPECT_EQ(savedGameInfo()["level"].asInt(), 2);
    EXPECT_TRUE(savedCheckPoint(2, 1)["isOpened"].asBool());
    EXPECT_FALSE(savedCheckPoint(2, 2)["isOpened"].asBool());
    EXPECT_EQ(savedGameInfo()["christmasLevel"].asInt(), 0);
    ASSERT_EQ(sceneLayerType(), "GameSelector");
    ASSERT_TRUE([&] {
        for (float t = 0; t < 1; t += 0.02f) {
            if (!dialogText().empty()) return true;
            runFrames(1);
        }
        return false;
    }());
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[0]);
    EXPECT_FALSE(savedGameInfo()["isShowPassHint"].asBool());
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), "");

    // The selector shows the second level's tiles, and no notice a second time.
    ASSERT_TRUE(startAt("selector"));
    settle();
    runSeconds(0.5f);
    EXPECT_EQ(dialogText(), "");
    ASSERT_NE(tile(1), nullptr);
    EXPECT_TRUE(tile(1)->isOpened());
    EXPECT_FALSE(tile(2)->isOpened());
}

}  // namespace
