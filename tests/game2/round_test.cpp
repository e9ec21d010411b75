// Whole rounds of game 2: the bot wins from the selector at game levels 1 and 5, a round won by hand
// credits its coin once, an idle player loses when the clock runs out; each ends in its dialog with
// the right save record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "autoplay/Game2Bot.h"
#include "common/CountDown.h"
#include "engine/label.h"
#include "game2/game2_test.h"
#include "view/CheckPoint.h"
#include "view/data/Lang.h"
#include "view/data/LevelData2.h"

namespace {

const zen::Vec2 kTile2(219, 245);
// The bar fills by 1 a tick (30 in 0.6 s, then wraps): under 10 a weak throw, from 20 a strong one.
const double kWeakHoldLimit = 0.2, kStrongHoldLeast = 0.4, kWrapHold = 0.6;

struct WinCase {
    int level;
    float reaction;
    long seed;
};

void PrintTo(const WinCase& c, std::ostream* out) {
    *out << "level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

class BotWinTest : public Game2Test, public ::testing::WithParamInterface<WinCase> {};

TEST_P(BotWinTest, WinsFromTheSelectorToTheTally) {
    const WinCase c = GetParam();
    prepareRecord({records::gameLevel(c.level), records::won(1, 300), records::gold(10)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    tap(kTile2.x, kTile2.y);
    settle();
    ASSERT_NE(game(), nullptr);
    srand48(c.seed);
    runFrames(1);
    EXPECT_EQ(hintShowing(), c.level == 1);

    std::vector<std::pair<double, BotTouch>> touches;
    const float limit = static_cast<float>(game()->getLevelData()->getTimeTotal()) + 5;
    ASSERT_TRUE(playWithBot(limit, c.reaction, nullptr, &touches)) << "hits " << game()->getHits();
    GameView2* view = game();
    ASSERT_TRUE(view->getAddUpDiag()->isVisible())
        << "hits " << view->getHits() << " throws left " << view->getThrowsLeft();
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    EXPECT_EQ(view->getHits(), view->getLevelData()->getPassHitNum());
    // A person's pace: holds at least a gesture gap apart, each as long as a strong throw needs or, for
    // the coin, short enough for a weak one; never a middle throw, which only costs a throw.
    double lastDown = -1, down = -1;
    int weak = 0;
    for (const auto& [time, touch] : touches) {
        if (touch.id < SceneBot::FIRST_FINGER) continue;
        if (touch.phase == zen::TouchPhase::BEGAN) {
            if (lastDown >= 0) {
                EXPECT_GE(time - lastDown, SceneBot::GESTURE_GAP - 1e-6);
            }
            lastDown = down = time;
        }
        if (touch.phase == zen::TouchPhase::ENDED) {
            const double held = time - down;
            if (held < kWeakHoldLimit) {
                ++weak;
            } else {
                EXPECT_GE(held, kStrongHoldLeast) << "at " << time;
                EXPECT_LT(held, kWrapHold) << "at " << time;
            }
        }
    }
    // With throws to spare it takes coins (level 1: 8 throws for 3 hits); at level 5 every throw counts.
    if (c.level == 1) {
        EXPECT_GT(weak, 0);
        EXPECT_GT(view->getCoinCount(), 0);
    } else {
        EXPECT_EQ(weak, 0);
    }

    const int used = view->getCountDown()->getTimeUsed();
    const int score = used <= 50 ? 300 : used <= 100 ? 200 : 100;
    expectWinSavedAndShown(view, c.level, 2, score, 10);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotWinTest,
                         ::testing::Values(WinCase{1, SceneBot::DEFAULT_REACTION, 1},
                                           WinCase{1, SceneBot::DEFAULT_REACTION, 2},
                                           WinCase{1, SceneBot::DEFAULT_REACTION, 3}, WinCase{5, 0.15f, 1},
                                           WinCase{5, 0.15f, 2}, WinCase{5, 0.2f, 3}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

TEST_F(Game2Test, AnIdleRoundLosesWhenTheClockRunsOut) {
    GameView2* view = startGame2({records::gold(3)});
    ASSERT_NE(view, nullptr);
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    tap(240, 160);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 151));
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), 0);
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    EXPECT_EQ(audio().currentMusic(), "");
    runSeconds(0.46f);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.06f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    EXPECT_EQ(store().getCoin(), 3);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 3);
    EXPECT_EQ(savedCheckPoint(1, 2)["score"].asInt(), 0);
    EXPECT_FALSE(savedCheckPoint(1, 3)["isOpened"].asBool());
    // Touches after the end throw nothing.
    releaseWithPower(25);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_EQ(view->getThrowsLeft(), 8);

    tapNode(buttonIn(view->getFailDiag(), "gameui/retry_01.png"));
    settle();
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(game(), view);
    runFrames(1);
    EXPECT_FALSE(hintShowing());
    EXPECT_EQ(game()->getThrowsLeft(), 8);
}

TEST_F(Game2Test, ACoinPickedOnTheWayIsCreditedOnceWithTheWin) {
    GameView2* view = startGame2({hintShown(), records::gold(10)});
    ASSERT_TRUE(runUntil([&] { return view->getCoin()->isVisible(); }, 10));
    const float coinX = view->getCoin()->getPositionX();
    ASSERT_TRUE(releaseWhen(
        [&](GameView2& v) {
            return v.getPower()->getProgress() < 9 &&
                   std::fabs(v.computePoint(v.getHand()->getPosition()).x - coinX) < 8;
        },
        4));
    ASSERT_TRUE(runUntil([&] { return view->getItems()->count() == 0; }, 1));
    ASSERT_EQ(view->getCoinCount(), 1);
    // Not credited before the win.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 10);

    // The bot may take more coins on its way to the win; each counts once.
    ASSERT_TRUE(playWithBot(140));
    ASSERT_TRUE(view->getAddUpDiag()->isVisible());
    const int coins = view->getCoinCount();
    EXPECT_GE(coins, 1);
    auto* goldLine = static_cast<zen::Label*>(view->getAddUpDiag()->getChildByTag(3));
    ASSERT_NE(goldLine, nullptr);
    EXPECT_EQ(goldLine->getString(), std::string(Lang::r_l_coin) + ":  " + std::to_string(coins));
    runSeconds(2);
    EXPECT_EQ(store().getCoin(), 10 + coins);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 10 + coins);
}

}  // namespace
