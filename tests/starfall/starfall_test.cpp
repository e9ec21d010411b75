// The template game's own rules, end to end through the headless host: the basket follows a finger's
// moves alone, so a drag moves it by the whole way however the finger lifts; a star over the basket is
// caught, a rock costs seconds. It runs where the template game is in the table (the sanitizer tree).
#include <gtest/gtest.h>

#include <vector>

#include "common/CountDown.h"
#include "engine/sprite.h"
#include "gamebase/game_scene_test.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/game/starfall/StarfallGame.h"
#include "view/game/starfall/StarfallLevel.h"

namespace {

struct Stroke {
    const char* name;
    std::vector<float> moves;  // x of each move after the down at x 200 (y 110), one a frame
    float lift;                // x of the lift
};

void PrintTo(const Stroke& stroke, std::ostream* out) {
    *out << stroke.name;
}

class StarfallTest : public GameSceneTest {
  protected:
    StarfallGame* startPlaying() {
        const GameDef* game = findGameDef(StarfallGame::ID);
        if (!game) return nullptr;
        prepareRecord({[](GameInfo& info) {
            for (int level = 1; level <= 5; ++level)
                if (CheckPointInfo* entry = info.getCheckPointInfo(level, StarfallGame::ID))
                    entry->isShouldHint = false;
        }});
        boot();
        EXPECT_TRUE(startAt(game->startName));
        settle();
        auto* view = find<StarfallGame>();
        if (!view) return nullptr;
        EXPECT_TRUE(runUntil([&] { return view->isPlaying(); }, 1));
        return view;
    }
};

class StarfallStrokeTest : public StarfallTest, public ::testing::WithParamInterface<Stroke> {};

TEST_P(StarfallStrokeTest, TheBasketGoesTheWholeWayOfTheFinger) {
    StarfallGame* view = startPlaying();
    if (!findGameDef(StarfallGame::ID)) GTEST_SKIP() << "the template game is not in this build's table";
    ASSERT_NE(view, nullptr);
    const Stroke& stroke = GetParam();
    const float from = view->getBasket()->getPositionX();
    down(5, 200, 110);
    runFrames(1);
    for (float x : stroke.moves) {
        move(5, x, 110);
        runFrames(1);
    }
    up(5, stroke.lift, 110);
    runFrames(1);
    EXPECT_FLOAT_EQ(view->getBasket()->getPositionX(), from + stroke.lift - 200);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StarfallStrokeTest,
                         ::testing::Values(Stroke{"lift_at_the_last_move", {230, 260}, 260},
                                           Stroke{"lift_away_from_the_last_move", {230, 260}, 300},
                                           Stroke{"lift_away_without_a_move", {}, 150},
                                           Stroke{"back_and_forth", {260, 140, 170}, 210},
                                           Stroke{"tap", {}, 200}),
                         [](const ::testing::TestParamInfo<Stroke>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StarfallTest, AStarOverTheBasketIsCaughtAndARockCostsSeconds) {
    StarfallGame* view = startPlaying();
    if (!findGameDef(StarfallGame::ID)) GTEST_SKIP() << "the template game is not in this build's table";
    ASSERT_NE(view, nullptr);
    const float x = view->getBasket()->getPositionX();
    // Both fall straight onto the basket, the star first.
    zen::Sprite* star = zen::Sprite::createWithFrameName("starfall/star.png");
    ASSERT_NE(star, nullptr);
    star->setPosition(x, StarfallGame::BASKET_Y + 2);
    view->addFalling(star, false);
    runFrames(2);
    EXPECT_EQ(view->getCaught(), 1);
    const int before = view->getCountDown()->getTimeLeft();
    zen::Sprite* rock = zen::Sprite::createWithFrameName("starfall/rock.png");
    ASSERT_NE(rock, nullptr);
    rock->setPosition(x, StarfallGame::BASKET_Y + 2);
    view->addFalling(rock, true);
    runFrames(2);
    EXPECT_EQ(view->getCaught(), 1);
    // The clock runs its seconds off quickly; within the second it ticks at most once more.
    const int penalty = store().getLevelOf<StarfallLevel>(StarfallGame::ID)->getRockPenalty();
    ASSERT_GE(penalty, 2);
    runSeconds(0.9f);
    EXPECT_LE(view->getCountDown()->getTimeLeft(), before - penalty);
    EXPECT_TRUE(view->isPlaying());
}

}  // namespace
