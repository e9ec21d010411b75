// Rounds of game 2 beyond what every game's rounds are tested for: a coin picked on the way is credited
// once with the win, and a lost round throws nothing more.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/label.h"
#include "game2/game2_test.h"
#include "view/data/Lang.h"

namespace {

TEST_F(Game2Test, TouchesAfterALostRoundThrowNothing) {
    GameView2* view = startGame2({hintShown()});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 151));
    EXPECT_FALSE(view->isWon());
    releaseWithPower(25);
    EXPECT_EQ(view->getItems()->count(), 0u);
    EXPECT_EQ(view->getThrowsLeft(), 8);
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
