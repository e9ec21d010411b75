// Whole rounds of game 1: the bot wins from the selector at game levels 1 and 5, an idle player
// loses when the clock runs out; each ends in its dialog with the right save record.
#include <gtest/gtest.h>

#include "autoplay/Game1Bot.h"
#include "common/CountDown.h"
#include "engine/director.h"
#include "game1/game1_test.h"
#include "view/CheckPoint.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData1.h"

namespace {

struct WinCase {
    int level;
    float limitSeconds;
    float reaction;
    long seed;
};

void PrintTo(const WinCase& c, std::ostream* out) {
    *out << "level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

class BotWinTest : public Game1Test, public ::testing::WithParamInterface<WinCase> {};

TEST_P(BotWinTest, WinsFromTheSelectorToTheTally) {
    const WinCase c = GetParam();
    prepareRecord({records::gameLevel(c.level), records::gold(10)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    // Tile 1 on the first page.
    tap(96, 245);
    settle();
    ASSERT_NE(game(), nullptr);
    srand48(c.seed);
    runFrames(1);
    // The teaching hint is due at the first game level only.
    EXPECT_EQ(hintShowing(), c.level == 1);

    size_t mostInFlight = 0;
    std::vector<std::pair<double, BotTouch>> touches;
    ASSERT_TRUE(playWithBot(
        c.limitSeconds,
        [&](GameView& view) { mostInFlight = std::max(mostInFlight, view.getChicks()->count()); }, c.reaction,
        &touches))
        << "dodges " << game()->getDodgesInRow() << " step " << game()->getStep();
    // A person's pace: swipes at least a gesture gap apart, each taking its time.
    double lastDown = -1, down = -1;
    for (const auto& [time, touch] : touches) {
        if (touch.id < SceneBot::FIRST_FINGER) continue;
        if (touch.phase == zen::TouchPhase::BEGAN) {
            if (lastDown >= 0) {
                EXPECT_GE(time - lastDown, SceneBot::GESTURE_GAP - 1e-6);
            }
            lastDown = down = time;
        }
        if (touch.phase == zen::TouchPhase::ENDED) {
            EXPECT_GE(time - down, Game1Bot::SWIPE_SECONDS - 1e-6);
        }
    }
    EXPECT_GT(lastDown, 0);
    GameView* view = game();
    EXPECT_TRUE(view->isOver());
    EXPECT_TRUE(view->getAddUpDiag()->isVisible());
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.3f);
    EXPECT_EQ(view->getAddUpDiag()->getPosition(), zen::Vec2(0, -320));

    const int used = view->getCountDown()->getTimeUsed();
    const int score = used <= 30 ? 300 : used <= 60 ? 200 : 100;
    const int coins = view->getCoinCount();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(mostInFlight, static_cast<size_t>(view->getLevelData()->getChickCountMax()));
    EXPECT_FALSE(savedCheckPoint(c.level, 1)["isShouldHint"].asBool());
    // Back to the selector, which shows the new best score and game 2 opened.
    expectWinSavedAndShown(view, c.level, 1, score, 10);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotWinTest,
                         ::testing::Values(WinCase{1, 150, 0.25f, 1}, WinCase{1, 150, 0.25f, 2},
                                           WinCase{1, 150, 0.25f, 3}, WinCase{5, 50, 0.15f, 1},
                                           WinCase{5, 50, 0.15f, 2}, WinCase{5, 50, 0.15f, 3}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

TEST_F(Game1Test, AnIdleRoundLosesWhenTheClockRunsOut) {
    GameView* view = startGame1({records::gold(3)});
    ASSERT_NE(view, nullptr);
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    tap(240, 160);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 151));
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), 0);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    EXPECT_EQ(audio().currentMusic(), "");
    // The fail dialog follows half a second later.
    runSeconds(0.46f);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.06f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    runSeconds(0.3f);
    EXPECT_EQ(view->getFailDiag()->getPosition(), zen::Vec2(0, -320));
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());

    EXPECT_EQ(store().getCoin(), 3);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 3);
    EXPECT_EQ(savedCheckPoint(1, 1)["score"].asInt(), 0);
    EXPECT_FALSE(savedCheckPoint(1, 1)["isShouldHint"].asBool());
    EXPECT_FALSE(savedCheckPoint(1, 2)["isOpened"].asBool());

    // Retry builds a fresh round without the hint.
    tapNode(buttonIn(view->getFailDiag(), "gameui/retry_01.png"));
    settle();
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(game(), view);
    runFrames(1);
    EXPECT_FALSE(hintShowing());
    EXPECT_EQ(game()->getCountDown()->getTimeLeft(), 150);
}

}  // namespace
