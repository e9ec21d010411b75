// Game 3 in play: the field, swipes between open lanes, what a chick meets where it comes down, girls
// leaving and their lanes closing, coins, invincibility at the song's moments and at the end.
#include <gtest/gtest.h>

#include <set>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "game3/game3_test.h"
#include "support/case_names.h"
#include "view/data/LevelData3.h"
#include "view/data/MagicInfo.h"

namespace {

// Nothing is swiped or lobbed before the checks, so the lane, the labels and the clock are those a
// round starts with.
TEST_F(Game3Test, LaysOutTheWater) {
    GameView3* view = startGame3({hintShown()});
    ASSERT_NE(view, nullptr);
    const zen::Vec2 girls[] = {{135, 187}, {239, 175}, {345, 187}};
    for (int girl = 0; girl < GameView3::LANE_COUNT; ++girl) {
        EXPECT_EQ(view->getGirl(girl)->getPosition(), girls[girl]);
        EXPECT_EQ(view->getGirl(girl)->getTag(), girl);
        EXPECT_EQ(view->getGirlLabel(girl)->getString(), "10");
        // Drawn from the layer over the flying chicks, centred over its girl's head.
        const zen::Sprite* sprite = view->getGirl(girl);
        // A sprite's own space begins at its lower left corner, so half the width at full height
        // is the top middle of the picture. Both points go to world space because girl and label
        // hang under different parents and their local positions can't be compared.
        const zen::Vec2 head = sprite->convertToWorldSpace(
            zen::Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height));
        const zen::Vec2 label = view->getGirlLabel(girl)->convertToWorldSpaceAR(zen::Vec2());
        EXPECT_NEAR(label.x, head.x, 0.5f);
        EXPECT_GT(label.y, head.y);
        EXPECT_TRUE(view->getGirlLabel(girl)->isRunning());
    }
    EXPECT_EQ(view->getLane(), CHANNEL_3_MIDDLE);
    EXPECT_EQ(view->getZib()->getPosition(), zen::Vec2(240, 125));
    EXPECT_FLOAT_EQ(view->getZib()->getScale(), 1.0f);
    EXPECT_EQ(view->getZibLabel()->getString(), "0/3");
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), 60);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin3.mp3");
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

// Swipes from a lane, with some girls gone (a bit per girl).
struct SwipeCase {
    const char* name;
    int gone;
    int from;
    float dx;
    int lane;
};

// GoogleTest finds this by the type's namespace and prints the case name in a failure instead of
// raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.name;
}

class Game3SwipeTest : public Game3Test, public ::testing::WithParamInterface<SwipeCase> {};

// Lanes are closed first, then ZIB is brought to the starting lane, and just one swipe is
// measured.
TEST_P(Game3SwipeTest, MovesZibToTheNearestOpenLane) {
    const SwipeCase& c = GetParam();
    GameView3* view = startGame3({hintShown(), records::gameLevel(5)});
    stopThrowing();
    // Bit n stands for girl n: gone = 2 is binary 010 and sends the middle girl away. sendAway
    // first moves ZIB out of her lane when he is in it, so he may end up elsewhere than in the
    // middle.
    for (int girl = 0; girl < GameView3::LANE_COUNT; ++girl)
        if (c.gone & (1 << girl)) sendAway(girl);
    moveTo(c.from);
    // moveTo gives up after three swipes, so the start is checked before the measured swipe.
    ASSERT_EQ(view->getLane(), c.from);
    swipeBy(c.dx);
    // The lane changes with the swipe itself, while the sprite needs the following 0.25 s to reach
    // the spot and scale of that lane.
    EXPECT_EQ(view->getLane(), c.lane);
    runSeconds(0.25f);
    EXPECT_EQ(view->getZib()->getPosition(), view->getSpot(GameView3::ZIB_SPOT + c.lane));
    EXPECT_FLOAT_EQ(view->getZib()->getScale(), GameView3::computeScale(c.lane));
    // Neither the lobs that closed lanes nor the swipes may have cost ZIB a hit.
    EXPECT_EQ(view->getZibHits(), 0);
}

// A negative dx is a swipe to the left. With gone = 1 the left lane is closed and nothing lies
// beyond it, so ZIB stays at 1; with gone = 2 he goes from 2 straight to 0.
INSTANTIATE_TEST_SUITE_P(
    Swipes, Game3SwipeTest,
    ::testing::Values(SwipeCase{"RightFromTheMiddle", 0, 1, 30, 2},
                      SwipeCase{"LeftFromTheMiddle", 0, 1, -30, 0},
                      SwipeCase{"FivePointsDoNothing", 0, 1, 5, 1},
                      SwipeCase{"TowardsTheEdgeStaysOnTheSpot", 0, 0, -30, 0},
                      SwipeCase{"LeftIntoAClosedEdgeLaneStays", 1, 1, -30, 1},
                      SwipeCase{"LeftOverAClosedMiddleReachesTheOtherSide", 2, 2, -30, 0},
                      SwipeCase{"RightOverAClosedMiddleReachesTheOtherSide", 2, 0, 30, 2}),
    CaseName());

// Where a chick comes down and what it meets, by ZIB's lane and invincibility.
struct LandingCase {
    const char* name;
    int zibLane;
    bool invincible;
    int spot;
    bool zibHit;
    // The girl who loses a hit, or -1 for none: the loop over the girls starts at 0, so -1 matches
    // nobody and they must all still have 10.
    int girlHit;
};

void PrintTo(const LandingCase& c, std::ostream* out) {
    *out << c.name;
}

class LandingTest : public Game3Test, public ::testing::WithParamInterface<LandingCase> {};

// One chick comes down per case, and the hit counters, their labels and the list of flying chicks
// must agree on what it met.
TEST_P(LandingTest, AChickMeetsZibOrAGirlOfAnotherLane) {
    const LandingCase& c = GetParam();
    GameView3* view = startGame3({hintShown()});
    stopThrowing();
    moveTo(c.zibLane);
    // Play starts with 5 s of invincibility (the song's moment at 0.1 s); the next comes at 7.8 s.
    if (!c.invincible) runSeconds(5.5f);
    // Both kinds of case rest on timing. moveTo runs at least 0.25 s, past the moment at 0.1 s, so
    // invincibility is on. The others wait 5.5 s more, and their lob of 0.62 s ends at about 6.4
    // s, before the next moment at 7.8 s.
    ASSERT_EQ(view->isInvincible(), c.invincible);
    lobAt(c.spot);
    EXPECT_EQ(view->getZibHits(), c.zibHit ? 1 : 0);
    EXPECT_EQ(view->getZibLabel()->getString(), c.zibHit ? "1/3" : "0/3");
    for (int girl = 0; girl < GameView3::LANE_COUNT; ++girl) {
        EXPECT_EQ(view->getGirlHitsLeft(girl), girl == c.girlHit ? 9 : 10) << girl;
        // The label keeps two characters, so nine is written with a leading space.
        EXPECT_EQ(view->getGirlLabel(girl)->getString(), girl == c.girlHit ? " 9" : "10") << girl;
    }
    EXPECT_EQ(view->getChicks()->count(), 0u);
}

// The girl in ZIB's own lane is spared even when he is invincible. At SIDE_SPOT + 0 the outcome
// follows his lane: from the right lane girl 0 is hit, from the left lane with invincibility it is
// girl 1, and in the middle without it he takes the chick himself.
INSTANTIATE_TEST_SUITE_P(
    Landings, LandingTest,
    ::testing::Values(
        LandingCase{"OnZib", 1, false, GameView3::LANDING_SPOT + 1, true, -1},
        LandingCase{"OnAnInvincibleZibTheGirlBehindIsShielded", 1, true, GameView3::LANDING_SPOT + 1, false,
                    -1},
        LandingCase{"InAnotherLaneOnItsGirl", 1, false, GameView3::LANDING_SPOT + 0, false, 0},
        LandingCase{"BetweenLeftAndMiddleTheLeftGirlIsTestedFirst", 2, false, GameView3::SIDE_SPOT + 0, false,
                    0},
        LandingCase{"BetweenLeftAndMiddleOnInvincibleZibAtTheLeft", 0, true, GameView3::SIDE_SPOT + 0, false,
                    1},
        LandingCase{"BetweenLeftAndMiddleOnZibInTheMiddle", 1, false, GameView3::SIDE_SPOT + 0, true, -1},
        LandingCase{"BetweenMiddleAndRightFromTheLeft", 0, false, GameView3::SIDE_SPOT + 2, false, 1}),
    CaseName());

TEST_F(Game3Test, AGirlWhoLeavesClosesHerLaneToThrowsCoinsAndMoves) {
    // The 99 items let ZIB be made invincible again whenever it runs out during the long watch
    // below.
    GameView3* view = startGame3({hintShown(), records::gameLevel(5), records::owned(MAGIC_ZORVANT, 99)});
    stopThrowing();
    moveTo(CHANNEL_3_LEFT);
    // Black at one hit left: the next hit sends her away with her label.
    while (view->getGirlHitsLeft(2) > 1) lobAt(GameView3::LANDING_SPOT + 2);
    // The loop stops one hit short, to show that she and her lane stay until the last hit.
    EXPECT_TRUE(view->getGirl(2)->isVisible());
    EXPECT_TRUE(view->isLaneOpen(CHANNEL_3_RIGHT));
    lobAt(GameView3::LANDING_SPOT + 2);
    EXPECT_EQ(view->getGirlHitsLeft(2), 0);
    EXPECT_FALSE(view->getGirl(2)->isVisible());
    EXPECT_FALSE(view->isLaneOpen(CHANNEL_3_RIGHT));
    moveTo(CHANNEL_3_MIDDLE);
    swipeBy(30);
    EXPECT_EQ(view->getLane(), CHANNEL_3_MIDDLE);

    // The hand throws again: never while over the closed lane; coins never there nor in ZIB's lane.
    view->schedule(ZEN_TIMER(GameView3::checkUpdate), 1.0f);
    std::set<int> thrownFrom;
    int coinsSeen = 0;
    size_t inFlight = 0;
    zen::Sprite* lastCoin = nullptr;
    // The loop watches 1500 frames, one at a time, so a throw or a new coin is noticed on the
    // frame it appears.
    for (int frame = 0; frame < 30 * 50; ++frame) {
        // ZIB stays invincible, so that the round goes on.
        if (!view->isInvincible()) tapNode(buttonIn(view, "gameui/zorvant_01.png"));
        // A growing number of chicks marks a throw. The hand's x is then turned into a lane by
        // cutting the 480 points into three bands of 160: x = 239 gives 717 / 480 = 1, the middle.
        if (view->getChicks()->count() > inFlight)
            thrownFrom.insert(static_cast<int>(view->getHand()->getPositionX()) * 3 / 480);
        inFlight = view->getChicks()->count();
        // Comparing pointers counts a coin once however many frames it lies there; lastCoin is
        // compared but not read through.
        if (zen::Sprite* coin = view->getCoin(); coin && coin != lastCoin) {
            ++coinsSeen;
            EXPECT_NE(coin->getPosition(), view->getSpot(GameView3::ZIB_SPOT + view->getLane()));
            EXPECT_NE(coin->getPositionX(), 347.0f);
            lastCoin = coin;
        }
        runFrames(1);
    }
    // Had nothing been thrown and no coin come, the checks in the loop would have passed without
    // testing anything.
    EXPECT_FALSE(thrownFrom.empty());
    EXPECT_EQ(thrownFrom.count(CHANNEL_3_RIGHT), 0u);
    EXPECT_GT(coinsSeen, 0);
}

TEST_F(Game3Test, WithHitLimitOneTheFirstHitOnZibLoses) {
    GameView3* view = startGame3({hintShown(), records::gameLevel(4), records::gold(5)});
    ASSERT_EQ(view->getHitLimit(), 1);
    stopThrowing();
    // The opening invincibility has to run out first, or the lob at ZIB's own lane would cost him
    // nothing.
    runSeconds(5.5f);
    lobAt(GameView3::LANDING_SPOT + 1);
    EXPECT_TRUE(view->isOver());
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    // The fail dialog follows a second later.
    runSeconds(0.9f);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.2f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    // A loss leaves the record as it was: the gold is still 5, no score is stored and the next
    // game of level 4 stays closed.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 5);
    EXPECT_EQ(savedCheckPoint(4, 3)["score"].asInt(), 0);
    EXPECT_FALSE(savedCheckPoint(4, 4)["isOpened"].asBool());
    // Swipes change nothing any more.
    swipeBy(30);
    EXPECT_EQ(view->getLane(), CHANNEL_3_MIDDLE);
}

TEST_F(Game3Test, TheClockReachingZeroWinsWithTwoGirlsGone) {
    GameView3* view = startGame3({hintShown(), records::gold(5)});
    stopThrowing();
    sendAway(0);
    moveTo(CHANNEL_3_MIDDLE);
    sendAway(2);
    // The limit of 61 s is just over the 60 s of the clock, so the round must end by time.
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 61));
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");
    runSeconds(0.7f);
    ASSERT_TRUE(view->getAddUpDiag()->isVisible());
    // 300 + 100 x (0 - 3) + 100 for the one girl standing.
    EXPECT_EQ(savedCheckPoint(1, 3)["score"].asInt(), 100);
    EXPECT_TRUE(savedCheckPoint(1, 4)["isOpened"].asBool());
    // ZIB may have picked up coins on the way, so the gain is taken from the view's own count.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 5 + view->getCoinCount());
}

TEST_F(Game3Test, InvincibilityComesAtTheSongsMoments) {
    GameView3* view = startGame3({hintShown()});
    stopThrowing();
    struct Sample {
        // Seconds since the start of play, not since the sample before.
        float at;
        bool invincible;
    };
    // The samples bracket the windows of 5 s: the moment at 0.1 s ends at 5.1 s, between the
    // samples at 5.0 and 5.2. After the restart the same moment falls at 30.1 s and ends at 35.1
    // s.
    const Sample samples[] = {{0.05f, false},
                              {0.2f, true},
                              {5.0f, true},
                              {5.2f, false},
                              {7.9f, true},
                              {12.9f, false},
                              {14.7f, true},
                              {19.7f, false},
                              {22.1f, true},
                              {27.1f, false},
                              // The song (30 s) has started again.
                              {30.4f, true},
                              {35.4f, false}};
    float now = 0;
    for (const Sample& sample : samples) {
        // Runs just the gap between two samples, for example 7.9 - 5.2 = 2.7 s, so the list must
        // be in rising order.
        runSeconds(sample.at - now);
        now = sample.at;
        EXPECT_EQ(view->isInvincible(), sample.invincible) << sample.at;
        EXPECT_EQ(view->getAura()->isVisible(), sample.invincible) << sample.at;
    }
}

TEST_F(Game3Test, NoAuraUnderTheEndDialog) {
    GameView3* view = startGame3({hintShown(), records::owned(MAGIC_ZORVANT, 1)});
    stopThrowing();
    ASSERT_TRUE(runUntil([&] { return view->getCountDown()->getTimeLeft() == 2; }, 60));
    // Used with 2 s on the clock, so that the aura is lit shortly before the round ends.
    tapNode(buttonIn(view, "gameui/zorvant_01.png"));
    ASSERT_TRUE(view->isInvincible());
    ASSERT_TRUE(view->getAura()->isVisible());
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 3));
    EXPECT_FALSE(view->isInvincible());
    EXPECT_FALSE(view->getAura()->isVisible());
    runSeconds(1);
    ASSERT_TRUE(view->getAddUpDiag()->isVisible());
    // Asked again once the dialog is up, in case the aura came back during the wait.
    EXPECT_FALSE(view->getAura()->isVisible());
}

TEST_F(Game3Test, ACoinIsPickedByAMoveOntoItAndCountsOnce) {
    GameView3* view = startGame3({hintShown()});
    // The hand keeps throwing until a coin has come and is stopped after that, so no further chick
    // disturbs the moves.
    ASSERT_TRUE(runUntil([&] { return view->getCoin() != nullptr; }, 20));
    stopThrowing();
    const float coinX = view->getCoin()->getPositionX();
    const int coinLane = coinX < 200 ? CHANNEL_3_LEFT : coinX > 300 ? CHANNEL_3_RIGHT : CHANNEL_3_MIDDLE;
    // ZIB has not left the middle and coins keep out of his lane, so the coin must lie in an edge
    // lane. The second swipe below relies on it: from there it has no further lane to go to.
    ASSERT_NE(coinLane, view->getLane());
    ASSERT_NE(coinLane, CHANNEL_3_MIDDLE);
    // Onto it, and at once once more towards the edge: the second move ends on it while it is picked.
    const float dx = coinLane == CHANNEL_3_LEFT ? -30 : 30;
    swipeBy(dx);
    swipeBy(dx);
    runSeconds(0.5f);
    // Two arrivals on the same coin, a few frames apart, must add one and not two.
    EXPECT_EQ(view->getCoinCount(), 1);
    EXPECT_EQ(view->getCoin(), nullptr);
}

}  // namespace
