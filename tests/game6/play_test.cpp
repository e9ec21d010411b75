// Game 6 in play through the headless host: the crowd forming, the fires and who they burn, fingers on
// heroes (one and several at once), coins, the end of the round and its record.
#include <gtest/gtest.h>

#include "common/CountDown.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"
#include "game6/game6_test.h"
#include "support/case_names.h"
#include "view/HintDiag.h"

namespace {

// Uses startGame6 and not startFormed, because the forming of the crowd is itself what is watched
// here.
TEST_F(Game6Test, TheFirstHeroSplitsIntoTheCrowdBeforeTouchesCount) {
    GameView6* view = startGame6(1);
    ASSERT_NE(view, nullptr);
    // Heroes alive, then heroes to keep. The full eight are shown while the first hero is still
    // splitting.
    EXPECT_EQ(view->getHeroesLabel()->getString(), "8/2");
    // A finger on the first hero while it splits holds nothing, then or later.
    down(1, 240, 120);
    runFrames(5);
    EXPECT_FALSE(view->isStarted());
    EXPECT_EQ(view->getHeldZib(1), nullptr);
    ASSERT_TRUE(runUntil([&] { return view->isStarted(); }, 6));
    // The finger has been down since before the crowd formed. A hero is taken when a finger goes
    // down, so one already resting there gets none.
    EXPECT_EQ(view->getHeldZib(1), nullptr);
    up(1, 240, 120);
    // The order matters, as index i is compared with hero(i): pairs to the left and right of x =
    // 240 in steps of 40, so 200 and 280, then 160 and 320, then 120 and 360, and last the two in
    // the middle column at 85 and 115.
    const zen::Vec2 expected[] = {{200, 100}, {280, 100}, {160, 100}, {320, 100},
                                  {120, 100}, {360, 100}, {240, 85},  {240, 115}};
    ASSERT_EQ(view->getHeroes()->count(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(hero(i)->getPositionX(), expected[i].x, 0.01) << i;
        EXPECT_NEAR(hero(i)->getPositionY(), expected[i].y, 0.01) << i;
        EXPECT_FLOAT_EQ(hero(i)->getScale(), 0.6f);
        EXPECT_EQ(hero(i)->getOpacity(), 255);
    }
    EXPECT_FALSE(view->getFirstHero()->isVisible());
    EXPECT_EQ(view->getHeroesLabel()->getString(), "8/2");
    // Now a finger takes a hero.
    const zen::Vec2 at = onHero(hero(4));
    // Hero 4 stands leftmost at (120, 100), so the finger goes down at (120, 120).
    down(2, at.x, at.y);
    runFrames(1);
    EXPECT_EQ(view->getHeldZib(2), hero(4));
}

struct FireCase {
    const char* name;
    int kind;
    // Where the tested hero stands. The rule goes by this position, not by the outline of its
    // picture.
    zen::Vec2 point;
    bool burns;
};

class FireTest : public Game6Test, public ::testing::WithParamInterface<FireCase> {};

// One hero is put at the tested point and the fire is watched to its end, because the centre flame
// moves and may reach the point late.
TEST_P(FireTest, EachFireBurnsTheHeroesInItsPlace) {
    const FireCase& c = GetParam();
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    // Kept past its removal, to be asked whether it died.
    zen::Retained<ZIB> zib(hero(0));
    // The others stand where no fire reaches.
    for (ZIB* other : heroes())
        if (other != zib) standAt(other, {240, 150});
    standAt(zib, c.point);
    // The fire is set off by hand; startFormed has stopped the timer that would start others.
    view->fire(c.kind);
    EXPECT_EQ(view->getFire(), c.kind);
    // getFire goes back to 0 when the fire is over.
    ASSERT_TRUE(runUntil([&] { return view->getFire() == 0; }, 8));
    EXPECT_EQ(zib->isDead(), c.burns);
    // A burnt hero is also taken out of the list, so from then on hero(0) would be a different
    // one.
    EXPECT_EQ(view->getHeroes()->contains(zib), !c.burns);
    EXPECT_EQ(aliveCount(), c.burns ? 7 : 8);
    // One loss leaves seven, well over the two to keep at level 1.
    EXPECT_FALSE(view->isOver());
}

// The edge of a wall's strip doesn't burn. On the left 79 burns and 80 does not; on the right,
// mirrored at 480 - 80 = 400, 401 burns and 400 does not.
INSTANTIATE_TEST_SUITE_P(
    Fires, FireTest,
    ::testing::Values(FireCase{"LeftWallAtTheTop", C_FIRE_LEFT, {79, 169}, true},
                      FireCase{"LeftWallItsEdge", C_FIRE_LEFT, {80, 169}, false},
                      FireCase{"LeftWallNearCorner", C_FIRE_LEFT, {30, 20}, true},
                      FireCase{"LeftWallSparesTheRight", C_FIRE_LEFT, {420, 100}, false},
                      FireCase{"RightWall", C_FIRE_RIGHT, {401, 60}, true},
                      FireCase{"RightWallItsEdge", C_FIRE_RIGHT, {400, 60}, false},
                      FireCase{"CentreFlameOnItsPath", C_FIRE_CENTER, {240, 93}, true},
                      FireCase{"CentreFlameBesideItsPath", C_FIRE_CENTER, {440, 93}, false},
                      FireCase{"CentreFlameSparesTheWalls", C_FIRE_CENTER, {40, 60}, false}),
    CaseName());

TEST_F(Game6Test, TheWallsRiseOneFlameAfterTheOtherAndTheCentreFlameSweepsInDepth) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    view->fire(C_FIRE_RIGHT);
    runSeconds(0.5f);
    // From back to front the flames come 45 points lower and 10 further right, following the slant
    // of the wall.
    const zen::Vec2 right[] = {{420, 162}, {430, 117}, {440, 72}, {450, 27}};
    for (size_t i = 0; i < 4; ++i) {
        zen::Sprite* flame = view->getWallFlames()->at(i);
        EXPECT_TRUE(flame->isVisible());
        EXPECT_EQ(flame->getPosition(), right[i]);
    }
    ASSERT_TRUE(runUntil([&] { return view->getFire() == 0; }, 5));
    for (zen::Sprite* flame : *view->getWallFlames()) EXPECT_FALSE(flame->isVisible());
    // The later flames of the wall finish too.
    runSeconds(0.5f);

    view->fire(C_FIRE_CENTER);
    zen::Sprite* flame = view->getCenterFlame();
    EXPECT_TRUE(flame->isVisible());
    bool sawLow = false, sawHigh = false;
    runFrames(1);
    // The condition doubles as a probe: it runs again as frames pass, notes how low and high the
    // flame gets, and returns true once the fire is over. That test comes first, so a flame
    // already put out is not measured.
    ASSERT_TRUE(runUntil(
        [&] {
            if (view->getFire() != C_FIRE_CENTER) return true;
            const float y = flame->getPositionY();
            sawLow = sawLow || y < 20;
            sawHigh = sawHigh || y > 165;
            // Drawn just in front of the heroes standing at its height.
            EXPECT_EQ(flame->getZOrder(), 320 - static_cast<int>(y) + 2);
            return false;
        },
        8));
    // Both ends must be seen, or a flame that stays at one depth would pass.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_FALSE(flame->isVisible());
}

// The hero stands inside the left strip throughout, so its invincibility is the one thing that
// changes its fate.
TEST_F(Game6Test, AnInvincibleHeroWalksThroughFireAndBurnsWhenItEndsInsideAWall) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    ZIB* zib = hero(0);
    standAt(zib, {50, 100});
    view->wudi(0);
    // Most of the invincibility is used up first, so that it ends while the wall is still burning.
    // It must hold for the first 4.5 s and be gone within 1 s after that.
    runSeconds(4);
    view->fire(C_FIRE_LEFT);
    runSeconds(0.5f);
    EXPECT_FALSE(zib->isDead());
    ASSERT_TRUE(runUntil([&] { return !zib->isUnAttackable(); }, 1));
    // Without a fire still burning here, the death checked below would have no cause.
    EXPECT_EQ(view->getFire(), C_FIRE_LEFT);
    runFrames(1);
    EXPECT_TRUE(zib->isDead());
}

struct LossCase {
    const char* name;
    // How many of the eight are placed in the burning strip.
    int burnt;
    bool lost;
};

class Game6LossTest : public Game6Test, public ::testing::WithParamInterface<LossCase> {};

// The same fire burns a chosen number of heroes, to find the exact count at which the round is
// lost.
TEST_P(Game6LossTest, FewerHeroesThanToKeepLoseOnThatTick) {
    const LossCase& c = GetParam();
    GameView6* view = startFormed(1, {records::gold(5)});
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 8; ++i)
        standAt(hero(static_cast<size_t>(i)), i < c.burnt ? zen::Vec2(40, 60) : zen::Vec2(240, 150));
    view->fire(C_FIRE_LEFT);
    // A single frame must do both: burn the heroes in the strip and end the round if too few are
    // left.
    runFrames(1);
    EXPECT_EQ(aliveCount(), 8 - c.burnt);
    EXPECT_EQ(view->isOver(), c.lost);
    EXPECT_FALSE(view->isWon());
    runSeconds(0.9f);
    // Together with the next wait this brackets the delay of the dialog: hidden after 0.9 s, shown
    // after 1.1 s. When the round goes on, it must stay hidden at both times.
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.2f);
    EXPECT_EQ(view->getFailDiag()->isVisible(), c.lost);
    // Holds for a lost round and for one still running: level, score and gold are saved unchanged.
    EXPECT_EQ(savedGameInfo()["christmasLevel"].asInt(), 1);
    EXPECT_EQ(savedCheckPoint(1, 6)["score"].asInt(), 0);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 5);
    // With nobody alive there is no hero(0) to put a finger on.
    if (c.lost && aliveCount() > 0) {
        // Over: fingers hold nothing any more.
        const zen::Vec2 at = onHero(hero(0));
        down(3, at.x, at.y);
        runFrames(1);
        EXPECT_EQ(view->getHeldZib(3), nullptr);
    }
}

// Two must be kept. Six burnt leaves 8 - 6 = 2 and play goes on; seven leaves 1 and loses.
INSTANTIATE_TEST_SUITE_P(Burnt, Game6LossTest,
                         ::testing::Values(LossCase{"TwoLeft", 6, false}, LossCase{"OneLeft", 7, true},
                                           LossCase{"NoneLeft", 8, true}),
                         CaseName());

struct ScoreCase {
    const char* name;
    int level;
    int burnt;
    // The four scores fit 100 x level + 200 for a hero alive: level 2 with five alive gives 200 +
    // 1000 = 1200, level 5 with six gives 500 + 1200 = 1700.
    int score;
};

class Game6ScoreTest : public Game6Test, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Game6ScoreTest, TheClockRunningOutWinsAndTheStageClimbs) {
    const ScoreCase& c = GetParam();
    GameView6* view = startFormed(c.level, {records::gold(5)});
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 8; ++i)
        standAt(hero(static_cast<size_t>(i)), i < c.burnt ? zen::Vec2(40, 60) : zen::Vec2(240, 150));
    view->fire(C_FIRE_LEFT);
    runFrames(2);
    // Ends the fire at once instead of waiting for it, so that nobody else walks into it and the
    // number alive stays what the case asks for.
    view->onFireLeftDone();
    ASSERT_EQ(aliveCount(), 8 - c.burnt);
    // With fewer than this the round would already be lost and the clock could not win it.
    ASSERT_GE(aliveCount(), view->getLevelData()->getHeroKeepCount());
    // The last second of the clock.
    view->getCountDown()->setTime(1);
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 2));
    EXPECT_TRUE(view->isWon());
    EXPECT_EQ(savedCheckPoint(c.level, 6)["score"].asInt(), c.score);
    // The stage climbs by one and stops at 5, so a win at the top level saves 5 again.
    const int next = c.level < 5 ? c.level + 1 : 5;
    EXPECT_EQ(savedGameInfo()["christmasLevel"].asInt(), next);
    EXPECT_TRUE(savedCheckPoint(next, 6)["isOpened"].asBool());
    runSeconds(0.9f);
    // The tally must not come early: it is still hidden 0.9 s after the end and has to appear
    // within the next 0.3 s.
    EXPECT_FALSE(tallyShown());
    ASSERT_TRUE(runUntil([&] { return tallyShown(); }, 0.3f));
    auto* timeLine = dynamic_cast<zen::Label*>(view->getAddUpDiag()->getChildByTag(1));
    ASSERT_NE(timeLine, nullptr);
    // The clock has run out, so the line for the time left must show zero.
    EXPECT_NE(timeLine->getString().find(":  0"), std::string::npos) << timeLine->getString();
    // No coin was collected, and the score itself brings no gold.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 5);
}

INSTANTIATE_TEST_SUITE_P(Scores, Game6ScoreTest,
                         ::testing::Values(ScoreCase{"Level1AllAlive", 1, 0, 1700},
                                           ScoreCase{"Level2FiveAlive", 2, 3, 1200},
                                           ScoreCase{"Level4FiveAlive", 4, 3, 1400},
                                           ScoreCase{"Level5StaysAtFive", 5, 2, 1700}),
                         CaseName());

struct FrontCase {
    const char* name;
    zen::Vec2 first, second;
    // Index of the hero that must be held, 0 or 1, which makes 1 - taken the other one.
    size_t taken;
};

class FrontTest : public Game6Test, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(FrontTest, OfTwoHeroesUnderOneFingerTheFrontOneIsTaken) {
    const FrontCase& c = GetParam();
    ASSERT_NE(startFormed(1), nullptr);
    // isolate moves the other heroes aside, hero 0 among them, so hero 0 can be placed only after
    // it.
    isolate(hero(1), c.second);
    standAt(hero(0), c.first);
    runFrames(1);
    // The finger is 40 points above the lower hero and 20 above the higher, inside both pictures.
    down(1, 240, 140);
    runFrames(1);
    EXPECT_EQ(game()->getHeldZib(1), hero(c.taken));
    // The lower one is drawn in front.
    EXPECT_GT(hero(c.taken)->getZOrder(), hero(1 - c.taken)->getZOrder());
}

// The same two places with the heroes swapped, which shows that the place decides and not the
// order in the list.
INSTANTIATE_TEST_SUITE_P(Heroes, FrontTest,
                         ::testing::Values(FrontCase{"FirstInFront", {240, 100}, {240, 120}, 0},
                                           FrontCase{"SecondInFront", {240, 120}, {240, 100}, 1}),
                         CaseName());

TEST_F(Game6Test, ThreeFingersEachDragTheirOwnHero) {
    ASSERT_NE(startFormed(1), nullptr);
    const zen::Vec2 starts[] = {{120, 40}, {240, 40}, {330, 40}};
    // isolate comes first because it also sends heroes 1 and 2 to the side.
    isolate(hero(0), starts[0]);
    standAt(hero(1), starts[1]);
    standAt(hero(2), starts[2]);
    runFrames(1);
    zen::Vec2 fingers[3];
    for (int i = 0; i < 3; ++i) {
        fingers[i] = onHero(hero(static_cast<size_t>(i)));
        // The ids 10 to 12 differ from the hero indexes, so a mix-up of the two would show.
        down(10 + i, fingers[i].x, fingers[i].y);
    }
    runFrames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game()->getHeldZib(10 + i), hero(static_cast<size_t>(i)));
    // Each finger its own way, 2 points a frame for 20 frames.
    const zen::Vec2 ways[] = {{0, 2}, {1, 1}, {-1, 3}};
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 3; ++i) {
            fingers[i] = fingers[i] + ways[i];
            move(10 + i, fingers[i].x, fingers[i].y);
        }
        runFrames(1);
    }
    for (int i = 0; i < 3; ++i) {
        // A hero keeps its distance from the finger that took it, so it travels exactly as far:
        // hero 2 goes from (330, 40) by (-20, 60) to (310, 100).
        EXPECT_EQ(hero(static_cast<size_t>(i))->getPosition(), starts[i] + ways[i] * 20) << i;
    }
    // The middle finger lifts: only its hero is let go; the others follow theirs.
    up(11, fingers[1].x, fingers[1].y);
    runFrames(1);
    EXPECT_EQ(game()->getHeldZib(11), nullptr);
    EXPECT_EQ(game()->getHeldZib(10), hero(0));
    EXPECT_EQ(game()->getHeldZib(12), hero(2));
    move(10, fingers[0].x + 30, fingers[0].y);
    runFrames(1);
    // One jump of 30 points is followed in full, just like the small steps before.
    EXPECT_EQ(hero(0)->getPosition(), starts[0] + ways[0] * 20 + zen::Vec2(30, 0));
    // A touch cancelled by the system has to let its hero go just as a lifted one does.
    cancel(12, fingers[2].x, fingers[2].y);
    up(10, fingers[0].x + 30, fingers[0].y);
    runFrames(1);
    EXPECT_EQ(game()->getHeldZib(10), nullptr);
    EXPECT_EQ(game()->getHeldZib(12), nullptr);
}

TEST_F(Game6Test, WhilePausedTheCrowdStandsStillAndFingersHoldNothing) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    // Gives the crowd time to start walking, or standing still during the pause would prove
    // nothing.
    runSeconds(4);
    back();
    runSeconds(0.5f);
    ASSERT_TRUE(view->isPaused());
    std::vector<zen::Vec2> before;
    for (ZIB* zib : heroes()) before.push_back(zib->getPosition());
    const zen::Vec2 at = onHero(hero(0));
    down(1, at.x, at.y);
    runSeconds(1);
    EXPECT_EQ(view->getHeldZib(1), nullptr);
    up(1, at.x, at.y);
    // A whole second has passed with a finger down, and neither time nor touch may have moved
    // anyone.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(hero(i)->getPosition(), before[i]) << i;
    tapNode(buttonIn(view->getPauseDiag(), "gameui/continue_01.png"));
    runSeconds(0.3f);
    ASSERT_FALSE(view->isPaused());
    // The place is read again because the crowd may have walked on since play resumed.
    const zen::Vec2 again = onHero(hero(0));
    down(2, again.x, again.y);
    runFrames(1);
    // Asks for some hero and not for hero 0, since another may be in front of it at that point.
    EXPECT_NE(view->getHeldZib(2), nullptr);
}

class CoinTest : public Game6Test {
  protected:
    /// A coin on the floor, placed as the 3 s check does.
    zen::Sprite* coinOnFloor() {
        // A call may place no coin, so it is repeated up to 1000 times. A coin already lying there
        // is returned as it is; if none comes the result is null, which the tests check.
        for (int i = 0; i < 1000 && !game()->getCoin(); ++i) game()->generateCoin();
        return game()->getCoin();
    }
};

TEST_F(CoinTest, ATapOnACoinCollectsItAndHoldsNoHeroUnderIt) {
    GameView6* view = startFormed(1, {records::gold(5)});
    ASSERT_NE(view, nullptr);
    zen::Sprite* coin = coinOnFloor();
    ASSERT_NE(coin, nullptr);
    const zen::Vec2 at = coin->getPosition();
    // The hero's feet are 30 points below the coin, so its picture lies under the tap as well.
    isolate(hero(0), at - zen::Vec2(0, 30));
    runFrames(1);
    tap(at.x, at.y);
    EXPECT_EQ(view->getCoinCount(), 1);
    EXPECT_EQ(view->getHeldZib(0), nullptr);
    runSeconds(0.3f);
    EXPECT_EQ(view->getCoin(), nullptr);
    // With the coin gone the same place takes the hero.
    down(1, at.x, at.y);
    runFrames(1);
    // Shows that the hero was within reach all along and that it was the coin that took the first
    // tap.
    EXPECT_EQ(view->getHeldZib(1), hero(0));
    up(1, at.x, at.y);
    // The coin counts once, at the win.
    view->getCountDown()->setTime(1);
    ASSERT_TRUE(runUntil([&] { return tallyShown(); }, 3));
    // The round started with 5 gold and one coin was picked, so 6 is saved.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 6);
}

// Two fingers are down together, one on a hero and one on a coin, and they are lifted in both
// orders.
TEST_F(CoinTest, AFingerOnACoinDoesNotKeepAnotherFingersHeroHeld) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    zen::Sprite* coin = coinOnFloor();
    ASSERT_NE(coin, nullptr);
    const zen::Vec2 coinAt = coin->getPosition();
    // The hero stands clear of the coin.
    const zen::Vec2 heroAt(coinAt.x < 240 ? coinAt.x + 100 : coinAt.x - 100, 40);
    isolate(hero(0), heroAt);
    runFrames(1);
    const zen::Vec2 finger = onHero(hero(0));
    down(1, finger.x, finger.y);
    runFrames(1);
    ASSERT_EQ(view->getHeldZib(1), hero(0));
    down(2, coinAt.x, coinAt.y);
    runFrames(1);
    EXPECT_EQ(view->getCoinCount(), 1);
    // The hero's finger drags while the coin finger stays down, and lifting it lets the hero go.
    move(1, finger.x + 20, finger.y);
    runFrames(1);
    EXPECT_EQ(hero(0)->getPosition(), heroAt + zen::Vec2(20, 0));
    up(1, finger.x + 20, finger.y);
    runFrames(1);
    // The coin finger is still down here and must not keep the hero held in place of its own
    // finger.
    EXPECT_EQ(view->getHeldZib(1), nullptr);
    up(2, coinAt.x, coinAt.y);
    runFrames(1);
    // Let go, it waits and walks on.
    runSeconds(6);
    // Had the hold been left behind, the hero would still stand where it was dropped.
    EXPECT_NE(hero(0)->getPosition(), heroAt + zen::Vec2(20, 0));

    // The other order: the coin finger lifts first; the hero's finger still holds and drags.
    coin = coinOnFloor();
    ASSERT_NE(coin, nullptr);
    const zen::Vec2 coin2 = coin->getPosition();
    const zen::Vec2 hero2(coin2.x < 240 ? coin2.x + 100 : coin2.x - 100, 40);
    isolate(hero(1), hero2);
    runFrames(1);
    const zen::Vec2 finger2 = onHero(hero(1));
    // Both fingers go down before a frame runs, so the two touches are handled close together,
    // hero first.
    down(3, finger2.x, finger2.y);
    down(4, coin2.x, coin2.y);
    runFrames(1);
    // The count includes the coin from the first half.
    EXPECT_EQ(view->getCoinCount(), 2);
    EXPECT_EQ(view->getHeldZib(3), hero(1));
    up(4, coin2.x, coin2.y);
    runFrames(1);
    EXPECT_EQ(view->getHeldZib(3), hero(1));
    move(3, finger2.x, finger2.y + 10);
    runFrames(1);
    EXPECT_EQ(hero(1)->getPosition(), hero2 + zen::Vec2(0, 10));
    up(3, finger2.x, finger2.y + 10);
    runFrames(1);
    EXPECT_EQ(view->getHeldZib(3), nullptr);
}

TEST_F(Game6Test, TheTeachingHintShowsOncePerStageLevel) {
    // The record is made without stageLevel, which would mark the hints as already shown.
    prepareRecord({[](GameInfo& info) { info.setChristmasPointLevel(1); }});
    boot();
    ASSERT_TRUE(startAt("game6"));
    runFrames(3);
    EXPECT_TRUE(HintDiag::sharedDiag()->isShow());
    EXPECT_FALSE(game()->isPlaying());
    // The mark is saved while the hint is still up, so it doesn't depend on how the hint is
    // closed.
    EXPECT_FALSE(savedCheckPoint(1, 6)["isShouldHint"].asBool());
    // A touch dismisses it and play begins; a retry at the same level starts at once.
    tap(240, 160);
    ASSERT_TRUE(runUntil([&] { return game()->isPlaying(); }, 2));
    GameView6* first = game();
    game()->onBtnRestart(nullptr);
    runFrames(1);
    settle();
    runFrames(2);
    // The restart builds a new view. The old pointer is used for this comparison and not read
    // through.
    EXPECT_NE(game(), first);
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(HintDiag::sharedDiag()->isShow());
    EXPECT_TRUE(game()->isPlaying());
}

struct OpenCase {
    const char* name;
    // The level reached in stage 6; 0 means that it has not been reached yet.
    int stageLevel;
    bool opens;
};

class Game6SelectorTest : public Game6Test, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Game6SelectorTest, TheSelectorOpensStage6OnceItsLevelIsReached) {
    const OpenCase& c = GetParam();
    prepareRecord({records::reviewTimeDue(false), records::moreTimeDue(false), stageLevel(c.stageLevel)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    // Tile 6 is the last of the first page.
    tap(395, 100);
    settle();
    // One check serves both kinds of case: the tap must open the game or leave it closed. Without
    // a game there is nothing more to ask.
    ASSERT_EQ(game() != nullptr, c.opens);
    if (!c.opens) return;
    EXPECT_EQ(game()->getLevelData()->getLevel(), c.stageLevel);
    EXPECT_EQ(game()->getCountDown()->getTimeLeft(), game()->getLevelData()->getTimeTotal());
}

INSTANTIATE_TEST_SUITE_P(Stages, Game6SelectorTest,
                         ::testing::Values(OpenCase{"NotYet", 0, false}, OpenCase{"Level1", 1, true},
                                           OpenCase{"Level3", 3, true}),
                         CaseName());

}  // namespace

// What burns is what is drawn: with a wall burning, the frame differs from the one without its flames
// only inside the strip the rule burns, on either side.
TEST_F(Game6Test, TheWallFlamesAreDrawnOnlyInsideTheBurningStrip) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    // The offscreen renderer is asked for after drawing has been switched on.
    ASSERT_TRUE(platform().enableDrawing());
    zen::sdl::SdlRenderer* renderer = platform().getOffscreenRenderer();
    ASSERT_NE(renderer, nullptr);
    for (int kind : {C_FIRE_LEFT, C_FIRE_RIGHT}) {
        view->fire(kind);
        // By now the flames are up while the wall still burns, which is the state to compare.
        runSeconds(1.0f);
        // Everything else stands still while the two frames are drawn.
        view->pauseSchedulerAndActions();
        zen::Director::shared().drawScene(*renderer);
        // The frame has two pixels to a point, 960 x 640 for a field of 480 x 320.
        const int width = 960, height = 640;
        std::vector<zen::Color4> burning;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) burning.push_back(renderer->readPixel(x, y));
        // The second frame is the same scene without the flames, so a pixel that differs must
        // belong to one.
        for (zen::Sprite* flame : *view->getWallFlames()) flame->setVisible(false);
        zen::Director::shared().drawScene(*renderer);
        int inside = 0, outside = 0;
        // Points to pixels: the width of the strip times 960 / 480 = 2.
        const float strip = GameView6::WALL_STRIP * width / 480;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The first frame was stored row by row, so pixel (x, y) is found at y * width +
                // x.
                const zen::Color4 a = burning[static_cast<size_t>(y * width + x)],
                                  b = renderer->readPixel(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                // The left strip covers x from 0 up to its width; the right one is as wide,
                // counted back from 960.
                const bool inStrip = kind == C_FIRE_LEFT ? x < strip : x >= width - strip;
                ++(inStrip ? inside : outside);
            }
        // Enough pixels must differ inside, or a wall that draws nothing would pass the check for
        // the outside.
        EXPECT_GT(inside, 1000) << kind;
        EXPECT_EQ(outside, 0) << kind;
        // The same flame sprites serve the other wall, so they are shown again. The view has to be
        // resumed too, or the fire would not end and the wait below would run out.
        for (zen::Sprite* flame : *view->getWallFlames()) flame->setVisible(true);
        view->resumeSchedulerAndActions();
        ASSERT_TRUE(runUntil([&] { return view->getFire() == 0; }, 5));
        // Flames lit later finish in this half second, before the next wall is set on fire.
        runSeconds(0.5f);
    }
}
