// The player model: reaction times about their median and skewed to the slow side, a finger that
// strays more the farther it goes, draws that repeat from the same run and leave the game's own
// random sequence alone.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
