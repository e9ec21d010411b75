// Touches in progress when a game pauses, over the shipped games: the pause takes them away, as a dialog
// on a phone does. A finger lifted during the pause or after it throws, moves and holds nothing; the
// next touch starts afresh.
#include <gtest/gtest.h>

#include "common/ProgressBar.h"
#include "engine/director.h"
#include "engine/touch_dispatcher.h"
#include "gamebase/game_scene_test.h"
#include "support/case_names.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/game/GameView.h"
#include "view/game/GameView2.h"
#include "view/game/GameView3.h"
#include "view/game/GameView4.h"
#include "view/game/GameView5.h"
#include "view/game/GameView6.h"
#include "view/game/GameView7.h"
#include "view/game/ZIB.h"

namespace {

enum class Gesture { HOLD, DRAG, SWIPE };

struct PauseTouchCase {
    const char* name;
    int gameId;
    Gesture gesture;
    /// Where the finger goes down and where it is lifted (a hold lifts where it went down).
    zen::Vec2 from, to;
    /// The touch has something going: a charge, a hero held. Null where a touch holds nothing.
    bool (*holding)(BaseGame&);
    /// What a finished gesture changes: the lane, the throws. Null where it shows nowhere.
    int (*outcome)(BaseGame&);
    /// Where what the finger drags stands. Null where it drags nothing.
    float (*dragged)(BaseGame&) = nullptr;
};

template <class View>
View& as(BaseGame& game) {
    return static_cast<View&>(game);
}

// A game 6 hero stands here alone, the finger on it (a little above its feet).
const zen::Vec2 kHeroSpot(240, 100);
// The gesture's finger; the continue button is tapped by another.
constexpr int kFinger = 1;

class PauseTouchTest : public GameSceneTest, public ::testing::WithParamInterface<PauseTouchCase> {
  protected:
    /// The game on screen and in play, its hint already shown; game 6's crowd formed, one hero alone
    /// under the finger and no fire.
    BaseGame* startPlaying(int gameId) {
        prepareRecord({[](GameInfo& info) {
            info.setChristmasPointLevel(1);
            info.setColorTwoLevel(1);
            for (const GameDef& game : gameTable())
                for (int level = 1; level <= 5; ++level)
                    if (CheckPointInfo* entry = info.getCheckPointInfo(level, game.id))
                        entry->isShouldHint = false;
        }});
        boot();
        EXPECT_TRUE(startAt("game" + std::to_string(gameId)));
        runFrames(1);
        BaseGame* game = find<BaseGame>();
        if (!game) return nullptr;
        EXPECT_TRUE(runUntil([&] { return game->isPlaying(); }, 1));
        if (auto* view = dynamic_cast<GameView6*>(game)) {
            view->unschedule(ZEN_TIMER(GameView6::beginFire));
            EXPECT_TRUE(runUntil([&] { return view->isStarted(); }, 6));
            placeHeroes(*view);
        }
        return game;
    }
    /// One hero at its spot, the others still at the right edge of the floor.
    static void placeHeroes(GameView6& view) {
        float y = 20;
        for (ZIB* zib : *view.getHeroes()) {
            const zen::Vec2 at = zib == view.getHeroes()->at(0) ? kHeroSpot : zen::Vec2(420, y += 18);
            zib->stopAtPoint(at);
            zib->setPosition(at);
        }
    }
    /// The finger goes down and holds, or drags to the end point, where it rests.
    void begin(const PauseTouchCase& c) {
        down(kFinger, c.from.x, c.from.y);
        runFrames(1);
        if (c.gesture == Gesture::HOLD) {
            runFrames(12);
            return;
        }
        for (int step = 1; step <= 6; ++step) {
            const zen::Vec2 at = c.from + (c.to - c.from) * (static_cast<float>(step) / 6);
            move(kFinger, at.x, at.y);
            runFrames(1);
        }
    }
    void lift(const PauseTouchCase& c) {
        up(kFinger, c.to.x, c.to.y);
        runFrames(1);
    }
    void pressContinue(BaseGame* game) {
        tapNode(buttonIn(game->getPauseDiag(), "gameui/continue_01.png"));
        runSeconds(0.5f);
        EXPECT_FALSE(game->isPaused());
    }
    static bool holding(const PauseTouchCase& c, BaseGame& game) { return c.holding && c.holding(game); }
    static int outcome(const PauseTouchCase& c, BaseGame& game) { return c.outcome ? c.outcome(game) : 0; }

    /// After the pause: nothing charges or is held, nothing came of the old gesture, no finger is down;
    /// the same gesture made again works as it always does.
    void expectAfresh(const PauseTouchCase& c, BaseGame* game, int outcomeBefore) {
        runSeconds(0.5f);
        EXPECT_FALSE(holding(c, *game));
        EXPECT_EQ(outcome(c, *game), outcomeBefore);
        EXPECT_EQ(zen::Director::shared().getTouchDispatcher().liveTouchCount(), 0u);
        EXPECT_TRUE(game->isPlaying());

        // The hero let go may have slid away.
        if (auto* view = dynamic_cast<GameView6*>(game)) placeHeroes(*view);
        begin(c);
        if (c.holding) {
            EXPECT_TRUE(holding(c, *game));
        }
        lift(c);
        if (c.outcome) {
            EXPECT_NE(outcome(c, *game), outcomeBefore);
        }
        runSeconds(0.5f);
        EXPECT_FALSE(holding(c, *game));
    }
};

TEST_P(PauseTouchTest, AFingerLiftedDuringThePauseLeavesNothingBehind) {
    const PauseTouchCase& c = GetParam();
    BaseGame* game = startPlaying(c.gameId);
    ASSERT_NE(game, nullptr);
    const int before = outcome(c, *game);
    begin(c);
    if (c.holding) {
        ASSERT_TRUE(holding(c, *game));
    }
    back();
    runSeconds(0.3f);
    ASSERT_TRUE(game->isPaused());
    lift(c);
    runSeconds(0.2f);
    pressContinue(game);
    expectAfresh(c, game, before);
}

TEST_P(PauseTouchTest, AFingerHeldThroughThePauseCountsNoMore) {
    const PauseTouchCase& c = GetParam();
    BaseGame* game = startPlaying(c.gameId);
    ASSERT_NE(game, nullptr);
    const int before = outcome(c, *game);
    begin(c);
    back();
    runSeconds(0.3f);
    ASSERT_TRUE(game->isPaused());
    pressContinue(game);
    // The finger moves on and lifts only now: its touch ended with the pause.
    const float place = c.dragged ? c.dragged(*game) : 0;
    move(kFinger, c.to.x + 20, c.to.y);
    runFrames(1);
    if (c.dragged) {
        EXPECT_EQ(c.dragged(*game), place);
    }
    lift(c);
    EXPECT_EQ(outcome(c, *game), before);
    expectAfresh(c, game, before);
}

TEST_F(PauseTouchTest, ThePauseButtonPressedByAnotherFingerEndsAHoldToo) {
    BaseGame* game = startPlaying(5);
    ASSERT_NE(game, nullptr);
    auto& view = as<GameView5>(*game);
    down(kFinger, 240, 160);
    runFrames(12);
    ASSERT_TRUE(view.isTouching());
    tapNode(game->getChildByTag(BaseGame::PAUSE_BTN_TAG));
    ASSERT_TRUE(game->isPaused());
    EXPECT_FALSE(view.isTouching());
    up(kFinger, 240, 160);
    runSeconds(0.3f);
    pressContinue(game);
    EXPECT_EQ(view.getPower()->getProgress(), 0);
    EXPECT_EQ(view.getItems()->count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Games, PauseTouchTest,
    ::testing::Values(
        PauseTouchCase{"Game1Swipe",
                       1,
                       Gesture::SWIPE,
                       {240, 160},
                       {280, 160},
                       nullptr,
                       [](BaseGame& g) { return as<GameView>(g).getLane(); }},
        PauseTouchCase{"Game2Hold",
                       2,
                       Gesture::HOLD,
                       {240, 200},
                       {240, 200},
                       [](BaseGame& g) {
                           auto& view = as<GameView2>(g);
                           return view.isCharging() || view.getPower()->getProgress() > 0;
                       },
                       [](BaseGame& g) { return as<GameView2>(g).getThrowsLeft(); }},
        PauseTouchCase{"Game3Swipe",
                       3,
                       Gesture::SWIPE,
                       {240, 200},
                       {270, 200},
                       nullptr,
                       [](BaseGame& g) { return as<GameView3>(g).getLane(); }},
        // A touch on the water throws at once; the lift plays no part.
        PauseTouchCase{"Game4Hold",
                       4,
                       Gesture::HOLD,
                       {240, 150},
                       {240, 150},
                       nullptr,
                       [](BaseGame& g) { return static_cast<int>(as<GameView4>(g).getItems()->count()); }},
        PauseTouchCase{"Game5Hold",
                       5,
                       Gesture::HOLD,
                       {240, 160},
                       {240, 160},
                       [](BaseGame& g) {
                           auto& view = as<GameView5>(g);
                           return view.isTouching() || view.getPower()->getProgress() > 0;
                       },
                       [](BaseGame& g) { return static_cast<int>(as<GameView5>(g).getItems()->count()); }},
        PauseTouchCase{"Game6Drag", 6, Gesture::DRAG, kHeroSpot + zen::Vec2(0, 20),
                       kHeroSpot + zen::Vec2(60, 20),
                       [](BaseGame& g) { return as<GameView6>(g).getHeldZib(kFinger) != nullptr; }, nullptr,
                       [](BaseGame& g) { return as<GameView6>(g).getHeroes()->at(0)->getPositionX(); }},
        // Taps on thrown items count as the finger goes down; on an empty field a touch holds nothing.
        PauseTouchCase{"Game7Hold", 7, Gesture::HOLD, {240, 60}, {240, 60}, nullptr, nullptr}),
    CaseName());

}  // namespace
