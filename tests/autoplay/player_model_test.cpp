// The player model: reaction times about their median and skewed to the slow side, a finger that
// strays more the farther it goes, draws that repeat from the same run and leave the game's own
// random sequence alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "autoplay/PlayerModel.h"

namespace {

PlayerModel modelOf(float reaction, float skill) {
    PlayerModel model;
    PlayerSettings settings;
    settings.reaction = reaction;
    settings.skill = skill;
    model.setSettings(settings);
    model.seed(7);
    return model;
}

TEST(PlayerModelTest, ReactionTimesLieAboutTheirMedianSkewedToTheSlowSide) {
    PlayerModel model = modelOf(0.25f, 1);
    std::vector<float> drawn;
    for (int i = 0; i < 4001; ++i) drawn.push_back(model.drawReaction());
    std::sort(drawn.begin(), drawn.end());
    const float median = drawn[drawn.size() / 2];
    EXPECT_NEAR(median, 0.25f, 0.01f);
    // The slow tail reaches farther above the median than the quick one below it.
    EXPECT_GT(drawn[drawn.size() * 95 / 100] - median, median - drawn[drawn.size() * 5 / 100]);
    EXPECT_GE(drawn.front(), PlayerModel::QUICKEST_REACTION - 1e-6f);
}

TEST(PlayerModelTest, AnExactPlayerHasNoSpread) {
    PlayerModel model = modelOf(0.25f, PlayerModel::EXACT);
    EXPECT_EQ(model.drawReaction(), 0.25f);
    EXPECT_EQ(model.landing(zen::Vec2(10, 20), zen::Vec2(400, 300), 500), zen::Vec2(10, 20));
    EXPECT_EQ(model.holdFor(0.5f), 0.5f);
}

TEST(PlayerModelTest, TheFingerStraysMoreTheFartherItGoesAndTheLessSkilledThePlayer) {
    const auto spread = [](float skill, float from) {
        PlayerModel model = modelOf(0.25f, skill);
        double sum = 0;
        for (int i = 0; i < 2000; ++i) sum += model.landing(zen::Vec2(0, 0), zen::Vec2(from, 0)).length();
        return sum / 2000;
    };
    EXPECT_GT(spread(1, 300), 1.5 * spread(1, 0));
    EXPECT_NEAR(spread(0.5f, 100), 2 * spread(1, 100), 0.2 * spread(1, 100));
}

TEST(PlayerModelTest, AStrokeNeverHurriesAndAHoldStraysBothWays) {
    PlayerModel model = modelOf(0.25f, 1);
    bool shorter = false, longer = false;
    for (int i = 0; i < 200; ++i) {
        EXPECT_GE(model.strokeFor(0.06f), 0.06f);
        const float held = model.holdFor(0.5f);
        shorter = shorter || held < 0.5f;
        longer = longer || held > 0.5f;
    }
    EXPECT_TRUE(shorter);
    EXPECT_TRUE(longer);
}

TEST(PlayerModelTest, TheSameRunDrawsTheSameAndTheGamesSequenceIsUntouched) {
    srand48(42);
    const long first = lrand48(), second = lrand48();
    srand48(42);
    PlayerModel a = modelOf(0.25f, 1), b = modelOf(0.25f, 1);
    a.seedFromRun();
    b.seedFromRun();
    EXPECT_EQ(lrand48(), first);
    EXPECT_EQ(lrand48(), second);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.drawReaction(), b.drawReaction());
    // Another run, other draws.
    srand48(43);
    PlayerModel c = modelOf(0.25f, 1);
    c.seedFromRun();
    a.seedFromRun();
    srand48(42);
    b.seedFromRun();
    EXPECT_NE(c.drawReaction(), b.drawReaction());
}

// Three things on screen, two of them as urgent as each other (their deadlines a few milliseconds apart,
// within one grain) and one later: the most urgent is picked whatever order they are held in, and
// between the two equals the run's seed picks, each of them in some runs; a tie seed reorders them.
TEST(PlayerModelTest, TheMostUrgentIsPickedAndTheRunsSeedBreaksTiesNotTheirOrder) {
    struct Thing {
        double deadline;
        zen::Vec2 where;
    };
    const std::vector<Thing> things = {
        {1.013, zen::Vec2(100, 40)}, {1.004, zen::Vec2(300, 40)}, {1.03, zen::Vec2(200, 40)}};
    const auto pick = [&](const PlayerModel& model, std::vector<size_t> order) {
        size_t best = order.front();
        for (size_t i : order) {
            const auto urgency = [&](size_t k) {
                return model.urgency(things[k].deadline, 0.02,
                                     PlayerModel::whatIsSeen(things[k].where, things[k].deadline));
            };
            if (urgency(i) < urgency(best)) best = i;
        }
        return best;
    };
    int firstPicked = 0, tiesMoved = 0;
    for (std::uint64_t run = 1; run <= 64; ++run) {
        PlayerModel model = modelOf(0.25f, 1);
        model.seed(run);
        const size_t picked = pick(model, {0, 1, 2});
        EXPECT_NE(picked, 2u) << "run " << run;
        EXPECT_EQ(pick(model, {2, 1, 0}), picked) << "run " << run;
        EXPECT_EQ(pick(model, {1, 2, 0}), picked) << "run " << run;
        firstPicked += picked == 0 ? 1 : 0;
        PlayerSettings settings = model.getSettings();
        settings.ties = 1;
        model.setSettings(settings);
        tiesMoved += pick(model, {0, 1, 2}) != picked ? 1 : 0;
    }
    EXPECT_GT(firstPicked, 16);
    EXPECT_LT(firstPicked, 48);
    EXPECT_GT(tiesMoved, 16);
    EXPECT_LT(tiesMoved, 48);
    // Told apart by more than a grain, the sooner is picked in every run.
    PlayerModel model = modelOf(0.25f, 1);
    for (std::uint64_t run = 1; run <= 16; ++run) {
        model.seed(run);
        EXPECT_LT(model.urgency(0.5, 0.02, 7), model.urgency(0.53, 0.02, 8));
    }
}

TEST(PlayerModelTest, WeighingUrgencyDrawsNothing) {
    PlayerModel a = modelOf(0.25f, 1), b = modelOf(0.25f, 1);
    (void)a.urgency(1, 0.02, PlayerModel::whatIsSeen(zen::Vec2(3, 4), 0.5));
    EXPECT_EQ(a.drawReaction(), b.drawReaction());
}

}  // namespace
