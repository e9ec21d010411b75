// The goal on the field: as play starts a one-line goal in the device language shows under the top bar
// and fades once read; game 1 shows its dodges in a row as pips and its step, game 6 says what "8/2" is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/label.h"
#include "support/game_harness.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData6.h"
#include "view/game/BaseGame.h"
#include "view/game/GameView.h"
#include "view/game/GoalHint.h"

namespace {

// Boots real games through the harness and checks the goal text a player sees, by searching the
// live scene for visible labels with an exact string. The first fixture runs per game and
// language: it rebuilds the expected line from the game table, finds its banner, checks that it
// fits the screen and waits until it is gone. The second plays game 1 frame by frame and compares
// its pips and step caption with the game's own counters.
class GoalTest : public GameHarness, public ::testing::WithParamInterface<std::tuple<int, bool>> {
  protected:
    // Set in the constructor so that the language is chosen before the test body calls boot().
    GoalTest() { chinese = std::get<1>(GetParam()); }

    // Opacity plays no part in the match, so a faded banner counts as gone only once it is hidden
    // or out of the scene.
    zen::Label* labelSaying(const std::string& text) const {
        for (zen::Label* label : nodesOfType<zen::Label>())
            if (label->getString() == text && label->isVisible()) return label;
        return nullptr;
    }
};

TEST_P(GoalTest, TheGoalShowsAsPlayStartsAndFades) {
    const int gameId = std::get<0>(GetParam());
    const GameDef* def = findGameDef(gameId);
    ASSERT_NE(def, nullptr);
    // With a hint still due, play would not start at entry and the isPlaying() check below would
    // fail.
    prepareRecord({[gameId](GameInfo& info) {
        for (int level = 1; level <= 5; ++level)
            if (CheckPointInfo* entry = info.getCheckPointInfo(level, gameId)) entry->isShouldHint = false;
    }});
    boot();
    ASSERT_TRUE(startAt(def->startName));
    settle();
    auto* game = find<BaseGame>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isPlaying());
    const char* format = def->goalText[chinese ? 1 : 0];
    ASSERT_NE(format, nullptr);
    char line[160];
    // Only game 6 needs the number; a format without a conversion ignores the extra argument.
    std::snprintf(line, sizeof line, format, gameId == 6 ? store().getLevel6()->getHeroKeepCount() : 0);
    zen::Label* banner = labelSaying(line);
    ASSERT_NE(banner, nullptr) << line;
    EXPECT_EQ(banner->getFontFile(), "fonts/hkhbt.ttf") << "the dialog font has both languages' glyphs";
    const zen::Vec2 low = banner->convertToWorldSpace(zen::Vec2());
    const zen::Vec2 high = banner->convertToWorldSpace(
        zen::Vec2(banner->getContentSize().width, banner->getContentSize().height));
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, 480);
    EXPECT_LE(high.y, 320 - 34) << "under the top bar";
    runSeconds(goal::SHOWN_SECONDS + 1.0f);
    EXPECT_EQ(labelSaying(line), nullptr) << "gone once read";
}

// Range leaves out its end, so this gives games 1 to 7 in two languages: 14 cases, named like
// "game6_zh".
INSTANTIATE_TEST_SUITE_P(Games, GoalTest, ::testing::Combine(::testing::Range(1, 8), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "game" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_zh" : "_en");
                         });

class Game1GoalTest : public GameHarness {
  protected:
    // Takes the step as shown, counted from 1, while getStep() counts from 0: a getStep() of 1 is
    // looked up as "step 2/4".
    zen::Label* labelSayingStep(int step) const {
        const std::string text = "step " + std::to_string(step) + "/4";
        for (zen::Label* label : nodesOfType<zen::Label>())
            if (label->getString() == text && label->isVisible()) return label;
        return nullptr;
    }
};

TEST_F(Game1GoalTest, ThePipsFollowTheDodgesInARowAndTheStepIsSaid) {
    prepareRecord({[](GameInfo& info) {
        if (CheckPointInfo* entry = info.getCheckPointInfo(1, 1)) entry->isShouldHint = false;
    }});
    boot();
    ASSERT_TRUE(startAt("game1"));
    settle();
    auto* game = find<GameView>();
    ASSERT_NE(game, nullptr);
    std::vector<goal::Pips*> pips = nodesOfType<goal::Pips>();
    ASSERT_EQ(pips.size(), 1u);
    EXPECT_NE(labelSayingStep(1), nullptr);
    // Through play the pips always show the dodges in a row, and the caption the step.
    for (int frame = 0; frame < 1500 && !game->isOver(); ++frame) {
        runFrames(1);
        // The pips node is looked up once before the loop, so it must stay the same one for the
        // whole round.
        ASSERT_EQ(pips[0]->getFilled(), game->getDodgesInRow()) << frame;
        ASSERT_NE(labelSayingStep(game->getStep() + 1), nullptr) << frame;
    }
}

}  // namespace
