// Whole rounds of game 7: the clock running out wins with the stage's score and climb, and the hero's
// life running out loses.
#include <gtest/gtest.h>

#include "common/CountDown.h"
#include "game7/game7_test.h"
#include "support/case_names.h"

namespace {

// One won round: the level it is played at, how many girls are lost before the clock runs out, and
// the score saved for it.
struct ScoreCase {
    const char* name;
    int level;
    int girlsGone;
    int score;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

class ScoreTest : public Game7Test, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, TheClockRunningOutWinsAndTheStageClimbs) {
    const ScoreCase& c = GetParam();
    GameView7* view = startGame7(c.level, {records::gold(5)});
    holdStill();
    // The pink girl goes first and the black one second. The damage of 100 is far above their 15
    // lives, and the test reports each death to the view itself because no thrown item is
    // involved.
    for (int i = 0; i < c.girlsGone; ++i) {
        Target* girl = i == 0 ? view->getPinkGirl() : view->getBlackGirl();
        girl->reduceLife(100);
        view->onTargetDie(girl);
    }
    // Cuts the round to one second, so the limit of 2 s below is enough.
    view->getCountDown()->setTime(1);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 2));
    EXPECT_TRUE(view->isWon());
    EXPECT_EQ(savedCheckPoint(c.level, 7)["score"].asInt(), c.score);
    // Level 1 climbs to 2, while level 5 is the last and stays at 5, with no further stage to
    // open.
    const int next = c.level < 5 ? c.level + 1 : 5;
    EXPECT_EQ(savedGameInfo()["colorTwoLevel"].asInt(), next);
    if (c.level < 5) {
        EXPECT_TRUE(savedCheckPoint(next, 7)["isOpened"].asBool());
    }
    ASSERT_TRUE(runUntil([&] { return tallyShown(); }, 1.5f));
    // No coin was tapped, so the win adds nothing to the 5 already owned.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 5);
}

// Each lost girl costs 200 points: 500, 300, 100 at level 1, and 700 down to 300 for both at level
// 5.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreTest,
                         ::testing::Values(ScoreCase{"Level1BothGirls", 1, 0, 500},
                                           ScoreCase{"Level1OneGone", 1, 1, 300},
                                           ScoreCase{"Level1BothGone", 1, 2, 100},
                                           ScoreCase{"Level5BothGirls", 5, 0, 700},
                                           ScoreCase{"Level5BothGone", 5, 2, 300}),
                         CaseName());

TEST_F(Game7Test, AnIdleRoundLosesWhenTheHeroFalls) {
    GameView7* view = startGame7(1);
    size_t mostNodes = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            // Sampled whenever the condition is evaluated, so the peak covers the whole round and
            // not just its end.
            mostNodes = std::max(mostNodes, view->getChildrenCount());
            return view->isOver();
        },
        80));
    EXPECT_FALSE(view->isWon());
    EXPECT_EQ(view->getHero()->getLife(), 0);
    // Time left on the clock proves that the hero's death ended the round.
    EXPECT_GT(view->getCountDown()->getTimeLeft(), 0);
    // Items that broke have left: the scene holds only what is in the air.
    EXPECT_LT(mostNodes, 40u);
    runSeconds(1.1f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_EQ(savedGameInfo()["colorTwoLevel"].asInt(), 1);
}

}  // namespace
