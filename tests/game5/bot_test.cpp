// Whole rounds of game 5 with its bot: it wins at the lowest level at the default reaction time and
// at the top level at 0.15 s, on several seeds, and the win passes the level.
#include <gtest/gtest.h>

#include "autoplay/Game5Bot.h"
#include "common/CountDown.h"
#include "game5/game5_test.h"
#include "view/data/MagicInfo.h"

namespace {

struct BotCase {
    int level;
    float reaction;
    long seed;
};

void PrintTo(const BotCase& c, std::ostream* out) {
    *out << "level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

class Game5BotTest : public Game5Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Game5BotTest, TheBotWinsAndPassesTheLevel) {
    const BotCase c = GetParam();
    // At the top level Y has 20 blood and three girls stand in front of him for 80 s: a player there
    // brings bought items.
    prepareRecord({records::gameLevel(c.level), records::owned(MAGIC_BOTTLE, c.level == 5 ? 20 : 0)});
    boot();
    srand48(c.seed);
    ASSERT_TRUE(startAt("game5"));
    Game5Bot bot;
    bot.setReactionTime(c.reaction);
    ASSERT_TRUE(playWithBot(bot, 260))
        << "blood " << game()->getBlood()->getProgress() << " ZIB hits " << game()->getZibHits();
    GameView5* view = game();
    EXPECT_TRUE(view->isWon()) << "blood " << view->getBlood()->getProgress() << " ZIB hits "
                               << view->getZibHits();
    EXPECT_TRUE(view->getAddUpDiag()->isVisible());
    EXPECT_EQ(savedGameInfo()["level"].asInt(), c.level < 5 ? c.level + 1 : 5);
    EXPECT_EQ(savedGameInfo()["isPassAll"].asBool(), c.level == 5);
    // It foresaw ZIB's dance and never threw into him.
    EXPECT_EQ(view->getZibHits(), 0);
    RecordProperty("zibHits", view->getZibHits());
    RecordProperty("secondsUsed", view->getCountDown()->getTimeUsed());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Game5BotTest,
                         ::testing::Values(BotCase{1, 0.25f, 1}, BotCase{1, 0.25f, 2}, BotCase{1, 0.25f, 3},
                                           BotCase{5, 0.15f, 1}, BotCase{5, 0.15f, 2}, BotCase{5, 0.15f, 3}),
                         [](const ::testing::TestParamInfo<BotCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
