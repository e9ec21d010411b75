// Random numbers, absolute value and the two clocks on a fixed test clock.
#include "common/Utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/test_platform.h"

namespace {

TEST(Utils, GetRandFollowsTheLrand48Sequence) {
    struct Range {
        int a, b;
    };
    const Range ranges[] = {{0, 99}, {3, 3}, {-5, 5}, {0, 1}, {1, 12}, {-2147483647 - 1, 2147483647}};
    for (const Range& range : ranges) {
        // Seeded again before the second loop so that getRand meets the same raw numbers. It must
        // draw exactly one per call, even for {3, 3}, or the sequences drift apart.
        srand48(1234);
        std::vector<long> raw;
        for (int i = 0; i < 50; ++i) raw.push_back(lrand48());
        srand48(1234);
        for (int i = 0; i < 50; ++i) {
            // Computed in long long because the widest range spans 2^32, too much for an int. For
            // {-5, 5} the span is 11, so a raw 12 gives -5 + 1 = -4.
            long long span = static_cast<long long>(range.b) - range.a + 1;
            ASSERT_EQ(Utils::getRand(range.a, range.b), static_cast<int>(range.a + raw[i] % span))
                << range.a << ".." << range.b;
        }
    }
}

TEST(Utils, GetRandIncludesBothEnds) {
    srand48(99);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Utils::getRand(3, 3), 3);
        seen.insert(Utils::getRand(0, 1));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST(Utils, GetAbs) {
    const float cases[][2] = {{2.5f, 2.5f}, {-2.5f, 2.5f}, {0.0f, 0.0f}, {-0.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(Utils::getABS(c[0]), c[1]);
}

TEST(Utils, ClocksReadTheEnginesTimeOfDay) {
    TestPlatform platform;
    platform.now = {1234567, 890123};
    EXPECT_EQ(Utils::secondNow(), 1234567);
    // Only the last four digits of the seconds count: 4567 * 1000 + 890 = 4567890, with the
    // microseconds cut to milliseconds.
    EXPECT_EQ(Utils::millionSecondNow(), 4567 * 1000 + 890);
    long before = Utils::millionSecondNow();
    platform.now = {1234568, 140123};
    // 4568140 - 4567890 = 250, across a change of second.
    EXPECT_EQ(Utils::millionSecondNow() - before, 250);
}

TEST(Utils, ClocksFallBackToTheSystemClockWithoutAPlatform) {
    // A platform left set by another test would supply the time instead, so the test stops here.
    ASSERT_EQ(zen::platform(), nullptr);
    long seconds = Utils::secondNow();
    EXPECT_GT(seconds, 1600000000L);
    EXPECT_LT(Utils::millionSecondNow(), 10000L * 1000);
}

}  // namespace
