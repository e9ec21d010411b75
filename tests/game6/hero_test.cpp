// The wandering hero of game 6 on the real floor: its walks, holding it, flicking it, the floor's
// edges, invincibility and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/director.h"
#include "engine/label.h"
#include "game6/game6_test.h"
#include "support/case_names.h"

namespace {

// Classes 1 to 4 follow 1.2 - 0.2 x class, as class 3 gives 0.6; a class outside them, such as 0
// or 7, falls back to full scale.
struct ScaleCase {
    const char* name;
    int sizeClass;
    float scale;
};

class LevelScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(LevelScaleTest, EachSizeClassHasItsScale) {
    EXPECT_FLOAT_EQ(ZIB::computeLevelScale(GetParam().sizeClass), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Classes, LevelScaleTest,
                         ::testing::Values(ScaleCase{"Big", 1, 1.0f}, ScaleCase{"Two", 2, 0.8f},
                                           ScaleCase{"Crowd", 3, 0.6f}, ScaleCase{"Small", 4, 0.4f},
                                           ScaleCase{"Unknown", 7, 1.0f}, ScaleCase{"Zero", 0, 1.0f}),
                         CaseName());

struct ClampCase {
    const char* name;
    zen::Vec2 point;
    zen::Vec2 clamped;
    bool changed;
};

class ClampTest : public Game6Test, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, PointsAreClampedIntoTheTrapezoid) {
    const ClampCase& c = GetParam();
    ASSERT_NE(startGame6(1), nullptr);
    // isOutWater takes the point by reference and moves it onto the floor, so the check works on a
    // copy and the case's own point stays as it was for the scene's test below.
    zen::Vec2 p = c.point;
    EXPECT_EQ(game()->getFirstHero()->isOutWater(p), c.changed);
    EXPECT_NEAR(p.x, c.clamped.x, 1e-3);
    EXPECT_NEAR(p.y, c.clamped.y, 1e-3);
    // The scene's own test agrees: the clamped point is on the floor, the original only when unchanged.
    EXPECT_FALSE(game()->isOutWater(p));
    EXPECT_EQ(game()->isOutWater(c.point), c.changed);
}

// The floor spans heights 11 to 170. In the corner case the height has to be clamped first: (0, 0)
// goes to height 11, where the left edge is 15.21875. Taking the edge at height 0 would give 50 -
// 35 x 170 / 160 = 12.8125 instead.
INSTANTIATE_TEST_SUITE_P(
    Floor, ClampTest,
    ::testing::Values(ClampCase{"Inside", {240, 100}, {240, 100}, false},
                      ClampCase{"AboveTheFarEdge", {240, 200}, {240, 170}, true},
                      ClampCase{"BelowTheNearEdge", {240, 5}, {240, 11}, true},
                      ClampCase{"LeftOfTheFarEdge", {10, 170}, {50, 170}, true},
                      ClampCase{"RightOfTheFarEdge", {470, 170}, {430, 170}, true},
                      // At height 11 the floor reaches 50 - 35 x 159 / 160 from each side.
                      ClampCase{"LeftAtTheBottom", {0, 11}, {15.21875f, 11}, true},
                      ClampCase{"RightAtTheBottom", {480, 11}, {464.78125f, 11}, true},
                      ClampCase{"CornerBelowAndLeft", {0, 0}, {15.21875f, 11}, true}),
    CaseName());

TEST_F(Game6Test, HeroesWalkAtLeast150PointsAndStayOnTheFloor) {
    ASSERT_NE(startFormed(1), nullptr);
    std::map<ZIB*, std::vector<zen::Vec2>> homes;
    // A starting entry for each hero is needed before the loop, because back() on an empty list is
    // undefined.
    for (ZIB* zib : heroes()) homes[zib].push_back(zib->getHomePoint());
    bool allOnFloor = true;
    for (int frame = 0; frame < 2000; ++frame) {
        runFrames(1);
        for (ZIB* zib : heroes()) {
            allOnFloor = allOnFloor && ZIB::isOnFloor(zib->getPosition(), 480);
            if (homes[zib].back() != zib->getHomePoint()) homes[zib].push_back(zib->getHomePoint());
        }
    }
    EXPECT_TRUE(allOnFloor);
    ASSERT_EQ(homes.size(), 8u);
    for (const auto& [zib, points] : homes) {
        // 40 s of 3 s walks, after 2.5 s of warming up.
        EXPECT_GE(points.size(), 10u);
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_GE(points[i].distance(points[i - 1]), ZIB::MIN_WALK);
    }
}

TEST_F(Game6Test, EveryWalkTargetIsOnTheFloorUpToBothEdges) {
    ASSERT_NE(startGame6(1), nullptr);
    ZIB* zib = game()->getFirstHero();
    // srand48 fixes the sequence of the drand48 family, which keeps the 20000 draws repeatable.
    srand48(6);
    int offFloor = 0;
    float nearestLeft = 480, nearestRight = 480;
    for (int draw = 0; draw < 20000; ++draw) {
        const zen::Vec2 p = zib->computePoint(zen::Vec2());
        if (!ZIB::isOnFloor(p, 480)) ++offFloor;
        nearestLeft = std::min(nearestLeft, std::fabs(p.x - ZIB::floorLeft(p.y)));
        nearestRight = std::min(nearestRight, std::fabs(ZIB::floorRight(p.y, 480) - p.x));
    }
    EXPECT_EQ(offFloor, 0);
    // Whole points inside the edges: the targets still reach to within a point of either one.
    EXPECT_LT(nearestLeft, 1);
    EXPECT_LT(nearestRight, 1);
}

// dx and dy are the whole drag, spread over frames of 0.02 s; slide is how far the hero must go on
// by itself in the same direction. QuickUpAndRight drags 100 points, the length of (80, 60), and
// slides 80 more along (0.8, 0.6): from (140, 60) by (220, 120) to (284, 168), still 2 under the
// far edge.
struct FlickCase {
    const char* name;
    float dx, dy;
    int frames;
    float slide;
};

class FlickTest : public Game6Test, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(FlickTest, AQuickReleaseSlidesTheHeroOn) {
    const FlickCase& c = GetParam();
    ASSERT_NE(startFormed(1), nullptr);
    ZIB* zib = hero(0);
    const zen::Vec2 from(140, 60);
    // The other heroes are parked at x = 420, away from the finger, so the touch finds this one;
    // the farthest case ends at x = 320.
    isolate(zib, from);
    runFrames(1);
    zen::Vec2 finger = onHero(zib);
    down(1, finger.x, finger.y);
    runFrames(1);
    ASSERT_EQ(game()->getHeldZib(1), zib);
    for (int i = 1; i <= c.frames; ++i) {
        // The finger moves in equal steps. Tap has 0 frames, so the loop is skipped and nothing is
        // divided by zero.
        const float f = static_cast<float>(i) / static_cast<float>(c.frames);
        move(1, finger.x + c.dx * f, finger.y + c.dy * f);
        runFrames(1);
    }
    // The hero keeps its distance to the finger, so after the drag it has moved by exactly dx and
    // dy even though it was touched 20 above its feet.
    const zen::Vec2 released = zib->getPosition();
    EXPECT_NEAR(released.x, from.x + c.dx, 0.01);
    EXPECT_NEAR(released.y, from.y + c.dy, 0.01);
    up(1, finger.x + c.dx, finger.y + c.dy);
    runFrames(1);
    EXPECT_EQ(game()->getHeldZib(1), nullptr);
    // Half a second covers the slide and ends well before the hero's 5 s wait is over, when it
    // would walk off.
    runSeconds(0.5f);
    const float length = std::sqrt(c.dx * c.dx + c.dy * c.dy);
    const zen::Vec2 along = length > 0 ? zen::Vec2(c.dx / length, c.dy / length) : zen::Vec2();
    const zen::Vec2 expected = released + along * c.slide;
    EXPECT_NEAR(zib->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(zib->getPositionY(), expected.y, 0.01);
    EXPECT_FALSE(zib->isSliding());
}

INSTANTIATE_TEST_SUITE_P(Releases, FlickTest,
                         ::testing::Values(
                             // 100 points in 1 s (100 per second), in 0.24 s (about 417), in 0.1 s (1000: 0.2
                             // x 1000 capped at 80).
                             FlickCase{"Slow", 100, 0, 50, 10}, FlickCase{"Brisk", 100, 0, 12, 20},
                             FlickCase{"Quick", 100, 0, 5, 80}, FlickCase{"QuickUpAndRight", 80, 60, 5, 80},
                             // Under 10 points the hero stays where it was let go, however quick.
                             FlickCase{"ShortDrag", 9, 0, 2, 0}, FlickCase{"Tap", 0, 0, 0, 0}),
                         CaseName());

// minX and maxX bound the place where the slide ends and y is its height. FarEdge is let go at
// height 160, where a slide of 80 would reach 240, and must stop at 170. NearLeftCorner is let go
// at x = 40 and would reach -40; the edge at height 11 stops it at 15.21875.
struct EdgeCase {
    const char* name;
    zen::Vec2 from;
    float dx, dy;
    float minX, maxX, y;
};

class SlideEdgeTest : public Game6Test, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SlideEdgeTest, ASlideStopsAtTheFloorsEdge) {
    const EdgeCase& c = GetParam();
    ASSERT_NE(startFormed(1), nullptr);
    ZIB* zib = hero(0);
    isolate(zib, c.from);
    runFrames(1);
    const zen::Vec2 finger = onHero(zib);
    down(1, finger.x, finger.y);
    runFrames(1);
    for (int i = 1; i <= 5; ++i) {
        move(1, finger.x + c.dx * static_cast<float>(i) / 5, finger.y + c.dy * static_cast<float>(i) / 5);
        runFrames(1);
    }
    up(1, finger.x + c.dx, finger.y + c.dy);
    runSeconds(0.5f);
    EXPECT_NEAR(zib->getPositionY(), c.y, 0.01);
    EXPECT_GE(zib->getPositionX(), c.minX - 0.01);
    EXPECT_LE(zib->getPositionX(), c.maxX + 0.01);
    EXPECT_FALSE(zib->isSliding());
    // It waits where the edge stopped it.
    const zen::Vec2 stopped = zib->getPosition();
    runSeconds(1);
    EXPECT_EQ(zib->getPosition(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Edges, SlideEdgeTest,
                         ::testing::Values(EdgeCase{"FarEdge", {240, 60}, 0, 100, 50, 430, 170},
                                           EdgeCase{"NearLeftCorner", {140, 11}, -100, 0, 15.2f, 15.25f, 11},
                                           EdgeCase{
                                               "NearRightCorner", {340, 11}, 100, 0, 464.75f, 464.8f, 11}),
                         CaseName());

TEST_F(Game6Test, ADragStopsAtTheFloorsEdgeAndGoesOnWhenTheFingerComesBack) {
    ASSERT_NE(startFormed(1), nullptr);
    ZIB* zib = hero(0);
    isolate(zib, {240, 150});
    runFrames(1);
    down(1, 240, 170);
    runFrames(1);
    ASSERT_EQ(game()->getHeldZib(1), zib);
    // The finger goes up in steps of 10: the hero follows to the far edge and stops there.
    const float fingerY[] = {180, 190, 200, 210, 200, 190};
    // The hero moves by the finger's steps, not to the finger's place. At finger 210 the hero has
    // stayed at 170 since 190; one step back to 200 takes it to 160 at once, without first making
    // up the 20 lost above the edge.
    const float heroY[] = {160, 170, 170, 170, 160, 150};
    for (size_t i = 0; i < 6; ++i) {
        move(1, 240, fingerY[i]);
        runFrames(1);
        EXPECT_FLOAT_EQ(zib->getPositionY(), heroY[i]) << "step " << i;
        EXPECT_FLOAT_EQ(zib->getPositionX(), 240);
    }
    up(1, 240, 190);
    runFrames(1);
}

TEST_F(Game6Test, AHeroHeldAgainDoesNotWalkAwayFromUnderTheFinger) {
    ASSERT_NE(startFormed(1), nullptr);
    ZIB* zib = hero(0);
    isolate(zib, {200, 80});
    runFrames(1);
    // Let go in place: it waits 5 s, then walks on.
    const zen::Vec2 finger = onHero(zib);
    down(1, finger.x, finger.y);
    runFrames(2);
    up(1, finger.x, finger.y);
    runSeconds(1);
    down(2, finger.x, finger.y);
    runFrames(1);
    ASSERT_EQ(game()->getHeldZib(2), zib);
    const zen::Vec2 held = zib->getPosition();
    // Held through the moment its wait would have ended.
    runSeconds(6);
    // One second before the new touch and six under it make 7 s since the first release, past the
    // 5 s wait, so a walk left waiting would have moved the hero by now.
    EXPECT_EQ(zib->getPosition(), held);
    EXPECT_EQ(game()->getHeldZib(2), zib);
    up(2, finger.x, finger.y);
    runSeconds(6);
    EXPECT_NE(zib->getPosition(), held);
}

TEST_F(Game6Test, InvincibilityGivenAgainLastsFiveSecondsFromTheLastTime) {
    GameView6* view = startFormed(1, {records::owned(0, 5)});
    ASSERT_NE(view, nullptr);
    Button* zorvant = buttonIn(view, "gameui/zorvant_01.png");
    ASSERT_NE(zorvant, nullptr);
    tapNode(zorvant);
    for (ZIB* zib : heroes()) {
        EXPECT_TRUE(zib->isUnAttackable());
        EXPECT_TRUE(zib->getAura()->isVisible());
    }
    runSeconds(3);
    tapNode(zorvant);
    // 2.5 s later the first would have ended.
    runSeconds(2.5f);
    for (ZIB* zib : heroes()) EXPECT_TRUE(zib->isUnAttackable());
    // At 4.8 s after the second tap it must still hold, and at 5.1 s it must be gone.
    runSeconds(2.3f);
    for (ZIB* zib : heroes()) EXPECT_TRUE(zib->isUnAttackable());
    runSeconds(0.3f);
    for (ZIB* zib : heroes()) {
        EXPECT_FALSE(zib->isUnAttackable());
        EXPECT_FALSE(zib->getAura()->isVisible());
    }
    // Both taps used one of the 5, also the one made while the heroes were already invincible.
    EXPECT_EQ(savedItemCount(0), 3);
}

TEST_F(Game6Test, TheSongMakesEveryHeroInvincibleAt51Seconds) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    // Time is counted from the formed crowd, not from the start of the song: 51.1 - 3.4 = 47.7 s
    // is expected, and the window is 0.2 s to either side.
    const double begun = zen::Director::shared().getTotalTime();
    ASSERT_TRUE(runUntil([&] { return hero(0)->isUnAttackable(); }, 60));
    const double at = zen::Director::shared().getTotalTime() - begun;
    // Play began about 3.4 s before the crowd formed.
    EXPECT_GT(at, 51.1 - 3.6);
    EXPECT_LT(at, 51.1 - 3.2);
    for (ZIB* zib : heroes()) EXPECT_TRUE(zib->isUnAttackable());
}

TEST_F(Game6Test, ADeadHeroIsRemovedAndIgnoresEverythingAfter) {
    GameView6* view = startFormed(1);
    ASSERT_NE(view, nullptr);
    // The view lets go of a dead hero, so the test holds its own reference; without it the calls
    // below could reach a deleted object.
    zen::Retained<ZIB> dead(hero(0));
    standAt(dead, {50, 100});
    view->fire(C_FIRE_LEFT);
    runFrames(2);
    ASSERT_TRUE(dead->isDead());
    EXPECT_FALSE(view->getHeroes()->contains(dead));
    EXPECT_EQ(view->getHeroesLabel()->getString(), "7/2");
    EXPECT_EQ(dead->getFrameName().rfind("dieef/dieef_", 0), 0u) << dead->getFrameName();
    const zen::Vec2 at = dead->getPosition();
    dead->dowudi();
    EXPECT_FALSE(dead->isUnAttackable());
    dead->stopAtPoint(at);
    // The target lies 100 to the right, so a dead hero that still obeyed would show in the
    // position check below.
    dead->startFromPoint(at + zen::Vec2(100, 0));
    dead->playZibHit();
    runSeconds(0.6f);
    EXPECT_EQ(dead->getPosition(), at);
    EXPECT_EQ(dead->getParent(), nullptr);
    // Once it is gone for good, the others still dance and walk.
    dead.reset();
    runFrames(1);
    std::map<ZIB*, std::string> frames;
    // The frame names are noted so that a dance that stopped with the dead hero would show as an
    // unchanged name.
    for (ZIB* zib : heroes()) frames[zib] = zib->getFrameName();
    runSeconds(0.3f);
    for (ZIB* zib : heroes()) EXPECT_NE(zib->getFrameName(), frames[zib]);
}

}  // namespace
