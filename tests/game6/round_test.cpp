// Whole rounds of game 6 with the bot: it wins at the lowest stage level at the default reaction time
// and at the highest at 0.15 s on several seeds, fingers at a person's pace; an idle round loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "autoplay/AutoPlay.h"
#include "autoplay/Game6Bot.h"
#include "common/CountDown.h"
#include "engine/director.h"
#include "game6/game6_test.h"

namespace {

// Runs game 6 from the start of a round to its end, once with AutoPlay producing the touches and
// once with no touches at all. In the bot rounds each frame's touches are fetched, recorded for
// pace and finger count, and then delivered to the app by the test itself. The round ends with an
// end dialog, and the saved level and score are compared with the number of heroes alive. The idle
// rounds check the opposite: the fire wins before the clock runs out.
struct BotCase {
    int level;
    float reaction;
    long seed;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it instead of
// its raw bytes.
void PrintTo(const BotCase& c, std::ostream* out) {
    *out << "level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

class Game6BotTest : public Game6Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Game6BotTest, TheBotKeepsEnoughHeroesOutOfTheFireUntilTheClockRunsOut) {
    const BotCase& c = GetParam();
    GameView6* view = startGame6(c.level);
    ASSERT_NE(view, nullptr);
    // Seeding comes after the start, so each case plays its round from the beginning of its own
    // drand48 sequence.
    srand48(c.seed);
    // Every touch of the bot, with its game time: a person's pace, at most three fingers down at once.
    AutoPlay player(c.reaction);
    std::set<int> fingersDown;
    size_t mostFingers = 0;
    double lastDown = -1;
    bool paced = true;
    ASSERT_TRUE(runUntil(
        [&] {
            if (view->isEndDiagShown()) return true;
            const double now = zen::Director::shared().getTotalTime();
            const std::vector<BotTouch> touches =
                player.touchesFor(zen::Director::shared().getRunningScene());
            for (const BotTouch& touch : touches) {
                if (touch.phase == zen::TouchPhase::BEGAN) {
                    fingersDown.insert(touch.id);
                    // Presses in the same frame count as one gesture and may share a time; later
                    // ones must keep GESTURE_GAP from the last press. The 1e-6 absorbs rounding in
                    // the summed game time, and -1 in `lastDown` means no press yet.
                    if (lastDown >= 0 && now != lastDown && now - lastDown < SceneBot::GESTURE_GAP - 1e-6)
                        paced = false;
                    lastDown = now;
                } else if (touch.phase != zen::TouchPhase::MOVED) {
                    fingersDown.erase(touch.id);
                }
            }
            // Counted after the whole batch, so a finger lifted in the same frame as another lands
            // is not counted with it.
            mostFingers = std::max(mostFingers, fingersDown.size());
            AutoPlay::deliver(touches);
            return false;
        },
        200));
    EXPECT_TRUE(tallyShown()) << "heroes alive " << aliveCount();
    EXPECT_TRUE(paced);
    // With six heroes to keep, one finger is not enough.
    if (c.level == 5) {
        EXPECT_GE(mostFingers, 2u);
    }
    EXPECT_LE(mostFingers, static_cast<size_t>(Game6Bot::MAX_FINGERS));
    const int next = c.level < 5 ? c.level + 1 : 5;
    EXPECT_EQ(savedGameInfo()["christmasLevel"].asInt(), next);
    EXPECT_EQ(savedCheckPoint(c.level, 6)["score"].asInt(), 100 * c.level + 200 * aliveCount());
}

// Test names must be unique within a suite, and these leave out the reaction time, so two cases
// may not share both level and seed.
INSTANTIATE_TEST_SUITE_P(Levels, Game6BotTest,
                         ::testing::Values(BotCase{1, 0.25f, 1}, BotCase{1, 0.25f, 2}, BotCase{1, 0.25f, 3},
                                           BotCase{5, 0.15f, 1}, BotCase{5, 0.15f, 2}, BotCase{5, 0.15f, 4}),
                         [](const ::testing::TestParamInfo<BotCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

struct IdleCase {
    int level;
    long seed;
};

class IdleTest : public Game6Test, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, AnIdleRoundLosesToTheFire) {
    const IdleCase& c = GetParam();
    GameView6* view = startGame6(c.level);
    ASSERT_NE(view, nullptr);
    srand48(c.seed);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 160));
    EXPECT_FALSE(view->isWon());
    EXPECT_LT(aliveCount(), view->getLevelData()->getHeroKeepCount());
    // Time must be left on the clock, which shows that the burnt heroes ended the round and not
    // the timer.
    EXPECT_GT(view->getCountDown()->getTimeLeft(), 0);
    runSeconds(1.1f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_EQ(savedGameInfo()["christmasLevel"].asInt(), c.level);
    EXPECT_EQ(savedCheckPoint(c.level, 6)["score"].asInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, IdleTest,
                         ::testing::Values(IdleCase{3, 1}, IdleCase{3, 2}, IdleCase{5, 1}, IdleCase{5, 2}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
