// A careless player of game 3 who never moves ZIB loses by his hits, with time still on the clock.
#include <gtest/gtest.h>

#include "common/CountDown.h"
#include "game3/game3_test.h"

namespace {

TEST_F(Game3Test, ACarelessPlayerWhoNeverMovesZibLoses) {
    GameView3* view = startGame3({records::gold(3)});
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    tap(240, 160);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 61));
    EXPECT_EQ(view->getZibHits(), view->getHitLimit());
    EXPECT_GT(view->getCountDown()->getTimeLeft(), 0);
}

}  // namespace
