// Whole rounds of game 3: the bot wins from the selector at game levels 1 and 5; a careless player who
// never moves ZIB loses; each ends in its dialog with the right save record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "autoplay/Game3Bot.h"
#include "common/CountDown.h"
#include "game3/game3_test.h"
#include "view/CheckPoint.h"
#include "view/data/LevelData3.h"

namespace {

// Whole rounds are played here without lobbing or stopping anything by hand. The bot rounds enter
// from the selector, seed the random draws, record every touch, and then check the win, the pace
// of the gestures and the saved score. The careless round leaves ZIB in his lane until the hit
// limit is reached, then retries from the fail dialog and expects a fresh view.
const zen::Vec2 kTile3(342, 245);

struct WinCase {
    int level;
    float reaction;
    long seed;
};

void PrintTo(const WinCase& c, std::ostream* out) {
    *out << "level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

class BotWinTest : public Game3Test, public ::testing::WithParamInterface<WinCase> {};

TEST_P(BotWinTest, WinsFromTheSelectorToTheTally) {
    const WinCase c = GetParam();
    prepareRecord(
        {records::gameLevel(c.level), records::won(1, 300), records::won(2, 300), records::gold(10)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    tap(kTile3.x, kTile3.y);
    settle();
    ASSERT_NE(game(), nullptr);
    // Seeding after the scene has opened makes the draws of play repeat, however many were used on
    // the way here.
    srand48(c.seed);
    runFrames(1);
    // The record does not mark the hint as shown, and even so it appears at level 1 alone of the
    // two levels played.
    EXPECT_EQ(hintShowing(), c.level == 1);

    std::vector<std::pair<double, BotTouch>> touches;
    const float limit = static_cast<float>(game()->getLevelData()->getTimeTotal()) + 5;
    ASSERT_TRUE(playWithBot(limit, c.reaction, nullptr, &touches));
    GameView3* view = game();
    ASSERT_TRUE(view->getAddUpDiag()->isVisible())
        << "ZIB hits " << view->getZibHits() << " girls " << view->getGirlHitsLeft(0) << " "
        << view->getGirlHitsLeft(1) << " " << view->getGirlHitsLeft(2) << " time left "
        << view->getCountDown()->getTimeLeft();
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    // A person's pace: gestures at least a gesture gap apart, each swipe taking its time.
    double lastDown = -1;
    std::map<int, double> downAt;
    for (const auto& [time, touch] : touches) {
        if (touch.id < SceneBot::FIRST_FINGER) continue;
        if (touch.phase == zen::TouchPhase::BEGAN) {
            // Fingers that go down at the same instant belong to one gesture, so the gap is
            // measured only to a later touch.
            if (lastDown >= 0 && time > lastDown) {
                EXPECT_GE(time - lastDown, SceneBot::GESTURE_GAP - 1e-6);
            }
            lastDown = downAt[touch.id] = time;
        }
        if (touch.phase == zen::TouchPhase::ENDED) {
            // Start times are kept by finger id, so overlapping swipes are each timed from their
            // own touch.
            EXPECT_GE(time - downAt[touch.id], Game3Bot::SWIPE_SECONDS - 1e-6);
        }
    }
    // Still -1 if the bot made no gesture, in which case the loop above would have checked
    // nothing.
    EXPECT_GT(lastDown, 0);

    int standing = 0;
    for (int girl = 0; girl < GameView3::LANE_COUNT; ++girl)
        standing += view->getGirlHitsLeft(girl) > 0 ? 1 : 0;
    // With a limit of 3, one hit on ZIB and two girls standing: 300 + 100 * (1 - 3) + 200 = 300.
    const int score = 300 + 100 * (view->getZibHits() - view->getHitLimit()) + 100 * standing;
    expectWinSavedAndShown(view, c.level, 3, score, 10);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotWinTest,
                         ::testing::Values(WinCase{1, SceneBot::DEFAULT_REACTION, 1},
                                           WinCase{1, SceneBot::DEFAULT_REACTION, 2},
                                           WinCase{1, SceneBot::DEFAULT_REACTION, 3}, WinCase{5, 0.15f, 1},
                                           WinCase{5, 0.15f, 2}, WinCase{5, 0.15f, 4}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             // Test names must be unique within the suite. The reaction is left
                             // out, so two cases may not share both level and seed.
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

TEST_F(Game3Test, ACarelessPlayerWhoNeverMovesZibLoses) {
    GameView3* view = startGame3({records::gold(3)});
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    tap(240, 160);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 61));
    EXPECT_EQ(view->getZibHits(), view->getHitLimit());
    // Time left on the clock shows that the hits ended the round.
    EXPECT_GT(view->getCountDown()->getTimeLeft(), 0);
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    runSeconds(1.1f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 3);
    EXPECT_EQ(savedCheckPoint(1, 3)["score"].asInt(), 0);
    EXPECT_FALSE(savedCheckPoint(1, 4)["isOpened"].asBool());

    tapNode(buttonIn(view->getFailDiag(), "gameui/retry_01.png"));
    settle();
    ASSERT_NE(game(), nullptr);
    // Only the address of the old view is used; the object may be gone after the change of scene.
    EXPECT_NE(game(), view);
    runFrames(1);
    // The hint seen in the first round has been remembered, so the retry goes straight into play.
    EXPECT_FALSE(hintShowing());
    EXPECT_EQ(game()->getZibHits(), 0);
}

}  // namespace
