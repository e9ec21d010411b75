// Balance figures, run on demand (--gtest_also_run_disabled_tests): for each game level the slowest
// reaction time at which game 1's bot still wins on every one of five seeds.
#include <gtest/gtest.h>

#include <cstdio>

#include "game1/game1_test.h"

namespace {

TEST_F(Game1Test, DISABLED_SlowestWinningReactionByLevel) {
    const long seeds[] = {1, 2, 3, 4, 5};
    for (int level = 1; level <= 5; ++level) {
        float slowest = -1;
        for (float reaction = 0.05f; reaction <= 3.001f; reaction += reaction < 0.999f ? 0.05f : 0.25f) {
            bool all = true;
            for (long seed : seeds) {
                TearDown();
                SetUp();
                all = all && botWins(level, reaction, seed);
                if (!all) break;
            }
            if (!all) break;
            slowest = reaction;
        }
        std::printf("level %d: wins on all seeds up to %.2f s\n", level, slowest);
        if (level == 1) {
            EXPECT_GE(slowest, 0.25f);
        }
    }
}

}  // namespace
