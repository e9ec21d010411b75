// Balance figures, run on demand (--gtest_also_run_disabled_tests): how often game 3's bot wins at
// game levels 1 and 5 over ten seeds, at a few reaction times.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/CountDown.h"
#include "game3/game3_test.h"
#include "view/data/LevelData3.h"

namespace {

TEST_F(Game3Test, DISABLED_WinsBySeedAndReaction) {
    for (int level : {1, 5}) {
        for (float reaction : {0.15f, 0.25f, 0.35f}) {
            int wins = 0;
            for (long seed = 1; seed <= 10; ++seed) {
                TearDown();
                SetUp();
                GameView3* view = startGame3({hintShown(), records::gameLevel(level)});
                srand48(seed);
                playWithBot(static_cast<float>(view->getLevelData()->getTimeTotal()) + 5, reaction);
                wins += game()->getAddUpDiag()->isVisible() ? 1 : 0;
            }
            std::printf("level %d reaction %.2f: %d of 10 won\n", level, reaction, wins);
        }
    }
}

}  // namespace
