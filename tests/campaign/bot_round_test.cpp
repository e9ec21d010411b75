// The balance report's round: one game at one level played by its bot on the running host, round after
// round on the same host.
#include <gtest/gtest.h>

#include "autoplay/BotRound.h"
#include "support/game_harness.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

namespace {

class BotRoundTest : public GameHarness {
  protected:
    RoundOutcome play(int game, int level, float reaction, long seed) {
        srand48(seed);
        return playBotRound(game, level, reaction, [this] { runFrames(1); });
    }
};

TEST_F(BotRoundTest, EachRoundOnTheSameHostIsPlayedAfresh) {
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    const RoundOutcome won = play(1, 1, 0.25f, 1);
    ASSERT_TRUE(won.finished);
    EXPECT_TRUE(won.won);
    EXPECT_GT(won.score, 0);
    EXPECT_GT(won.seconds, 0);
    // Game 7's top level is beyond a slow bot: the loss must be this round's, not the last one's.
    const RoundOutcome lost = play(7, 5, 0.4f, 1);
    ASSERT_TRUE(lost.finished);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.score, 0);
    // The level asked for is the one played: game 7's stage level, with its check point open.
    EXPECT_EQ(store().getColorTwoLevel(), 5);
}

TEST_F(BotRoundTest, AGameNotInTheTableIsNotPlayed) {
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    for (int game : {0, gameTable().back().id + 1}) EXPECT_FALSE(play(game, 1, 0.25f, 1).finished) << game;
}

// A finger on the pause button stops the clock: the round takes the game on again from the pause dialog.
TEST_F(BotRoundTest, APausedRoundIsTakenOnAgain) {
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    int frames = 0;
    bool pressed = false;
    srand48(2);
    const RoundOutcome round = playBotRound(1, 1, 0.25f, [&] {
        BaseGame* game = find<BaseGame>();
        if (!pressed && game && game->isPlaying() && ++frames == 100) {
            pressed = true;
            const zen::Vec2 point =
                game->getChildByTag(BaseGame::PAUSE_BTN_TAG)->convertToWorldSpaceAR(zen::Vec2());
            down(7, point.x, point.y);
            runFrames(1);
            up(7, point.x, point.y);
            ASSERT_TRUE(game->isPaused());
        }
        runFrames(1);
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(round.finished);
    EXPECT_TRUE(round.won);
}

}  // namespace
