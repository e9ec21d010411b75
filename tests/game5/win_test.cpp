// Winning game 5 passes the game level: the record right at the win (next level, its first game,
// the extra stages, the pass-all mark), the tally a second later, and the selector's notices after.
#include <gtest/gtest.h>

#include "common/CountDown.h"
#include "engine/label.h"
#include "game5/game5_test.h"
#include "view/ConfirmDiag.h"
#include "view/data/Lang.h"

namespace {

// stage6, stage7 and stageAdded are the values expected in christmasLevel, colorTwoLevel and
// isShowAddChistmas of the saved record; noticeIndex picks the text the selector shows first.
// Level 5 has no level above it, so levelAfter stays 5 and passAll is set instead.
struct PassCase {
    int level;
    int levelAfter;
    int stage6;
    int stage7;
    int stageAdded;
    bool passAll;
    int noticeIndex;
    bool openedNoticeFollows;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class LevelPassTest : public Game5Test, public ::testing::WithParamInterface<PassCase> {};

// Gives empty text when no dialog is shown, so one call serves both to wait for a notice and to
// prove there is none.
std::string dialogText() {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    return diag->isShown() ? diag->getTextLabel()->getString() : "";
}

TEST_P(LevelPassTest, TheWinPassesTheLevelAtOnceAndTheSelectorTellsOfItOnce) {
    const PassCase c = GetParam();
    GameView5* view = startStill({hintShown(), records::gameLevel(c.level), records::gold(2)});
    ASSERT_NE(view, nullptr);
    // One blood left makes a single chick the winning hit; the label still reads the whole damage,
    // as it counts from the level's full blood.
    view->getBlood()->setProgress(1);
    throwAtY();
    ASSERT_TRUE(view->isOver());
    ASSERT_TRUE(view->isWon());
    EXPECT_EQ(view->getDamageLabel()->getString(), c.level == 1 ? "10/10" : c.level == 2 ? "15/15" : "20/20");

    // Kept at the win, before the tally: leaving now loses nothing.
    const Json::Value info = savedGameInfo();
    EXPECT_EQ(info["level"].asInt(), c.levelAfter);
    EXPECT_EQ(info["christmasLevel"].asInt(), c.stage6);
    EXPECT_EQ(info["colorTwoLevel"].asInt(), c.stage7);
    EXPECT_EQ(info["isShowAddChistmas"].asInt(), c.stageAdded);
    EXPECT_EQ(info["isShowChistmas"].asBool(), c.openedNoticeFollows);
    EXPECT_EQ(info["isPassAll"].asBool(), c.passAll);
    EXPECT_TRUE(info["isShowPassHint"].asBool());
    EXPECT_EQ(savedCheckPoint(c.level, 5)["score"].asInt(), 500);
    // Level 5 has no next level whose first game could open.
    if (c.level < 5) {
        EXPECT_TRUE(savedCheckPoint(c.level + 1, 1)["isOpened"].asBool());
        EXPECT_FALSE(savedCheckPoint(c.level + 1, 2)["isOpened"].asBool());
    }
    back();
    EXPECT_FALSE(view->isPaused());
    ASSERT_TRUE(runUntil([&] { return view->getAddUpDiag()->isVisible(); }, 1.1f));
    runSeconds(0.4f);

    tapNode(buttonIn(view->getAddUpDiag(), "selector/back_01.png"));
    runFrames(1);
    settle();
    ASSERT_EQ(sceneLayerType(), "GameSelector");
    ASSERT_TRUE(runUntil([] { return !dialogText().empty(); }, 1));
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[c.noticeIndex]);
    EXPECT_FALSE(savedGameInfo()["isShowPassHint"].asBool());
    // Both marks are saved at the win and cleared once the notice has been shown, so level 5's
    // pass-all mark does not stay in the record.
    EXPECT_FALSE(savedGameInfo()["isPassAll"].asBool());
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.3f);
    if (c.openedNoticeFollows) {
        EXPECT_EQ(dialogText(), Lang::r_l_open_chistmas);
        EXPECT_FALSE(savedGameInfo()["isShowChistmas"].asBool());
        runSeconds(0.3f);
        closeOneButtonDialog();
    } else {
        EXPECT_EQ(dialogText(), "");
    }
    EXPECT_EQ(store().getGameLevel(), c.levelAfter);
}

// Each row starts from a record prepared at its own level, not from the row before: level 3 opens
// stage 6 with 1, yet level 4 expects 0 there and 1 for stage 7.
INSTANTIATE_TEST_SUITE_P(Levels, LevelPassTest,
                         ::testing::Values(PassCase{1, 2, 0, 0, 1, false, 0, false},
                                           PassCase{2, 3, 0, 0, 1, false, 1, false},
                                           PassCase{3, 4, 1, 0, 1, false, 2, true},
                                           PassCase{4, 5, 0, 1, 3, false, 3, true},
                                           PassCase{5, 5, 0, 0, 1, true, 4, false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
