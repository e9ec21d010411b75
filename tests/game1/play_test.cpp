// Game 1 in play: the field's layout, the teaching hint, swipes, pausing, the skills, the song's
// moments, the counting rules, the end of a round and the coins.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "game1/game1_test.h"
#include "support/case_names.h"
#include "view/data/LevelData1.h"
#include "view/data/MagicInfo.h"

namespace {

const float H = 320;

// Pins positions, scale and drawing order: horses at 1, Zib at 2 and the counters at 10.
TEST_F(Game1Test, LaysOutTheField) {
    GameView* view = startGame1({hintShown(), records::owned(MAGIC_ZORVANT, 5)});
    ASSERT_NE(view, nullptr);
    zen::Sprite* zib = view->getZib();
    EXPECT_EQ(zib->getPosition(), zen::Vec2(224, 132));
    EXPECT_EQ(zib->getAnchorPoint(), zen::Vec2(0.4f, 0));
    EXPECT_FLOAT_EQ(zib->getScale(), 0.7f);
    EXPECT_EQ(zib->getZOrder(), 2);
    EXPECT_EQ(view->getLane(), CHANNEL_MIDDLE);
    EXPECT_EQ(view->getStep(), 0);

    // The horses are looked up by tag; the song test below finds its horse by tag 31 too.
    struct Horse {
        int tag;
        zen::Vec2 position;
    };
    const Horse horses[] = {{31, {80, 185}},  {21, {68, 182}},  {11, {53, 172}}, {71, {14, 161}},
                            {41, {366, 175}}, {51, {407, 172}}, {61, {458, 165}}};
    for (const Horse& horse : horses) {
        zen::Node* node = view->getChildByTag(horse.tag);
        ASSERT_NE(node, nullptr) << horse.tag;
        EXPECT_EQ(node->getPosition(), horse.position);
        EXPECT_EQ(node->getZOrder(), 1);
    }
    int counters = 0;
    for (zen::Label* label : findAll<zen::Label>()) {
        // The search covers the whole scene, so labels inside buttons and dialogs are passed over
        // by parent and drawing order.
        if (label->getParent() != view || label->getZOrder() != 10) continue;
        EXPECT_EQ(label->getString(), "0");
        EXPECT_EQ(label->getAnchorPoint(), zen::Vec2(0, 0.5f));
        ++counters;
    }
    // Without this count the loop above would pass even if it found no label.
    EXPECT_EQ(counters, 2);
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), view->getLevelData()->getTimeTotal());
    // The line above ties the clock to the level's data; this one fixes the number itself for
    // level 1.
    EXPECT_EQ(view->getCountDown()->getTimeTotal(), 150);
    Button* zorvant = buttonIn(view, "gameui/zorvant_01.png");
    ASSERT_NE(zorvant, nullptr);
    // The offset follows the button's own height: one 60 points high would sit at 160 + 30 - 20 =
    // 170.
    EXPECT_FLOAT_EQ(zorvant->getPositionY(), H / 2 + zorvant->getContentSize().height / 2 - 20);
    EXPECT_EQ(view->getCurMagic()->getId(), MAGIC_CHICK);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin1.mp3");
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // The message after the check is built only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

TEST_F(Game1Test, TheHintHoldsTheFieldUntilATouchAndIsShownOnce) {
    // With no edits the record still has the hint due, unlike the tests that pass hintShown().
    GameView* view = startGame1({});
    runFrames(1);
    ASSERT_TRUE(hintShowing());
    // The flag is already cleared in the store while the hint is up, so leaving before the touch
    // does not bring it back.
    EXPECT_FALSE(savedCheckPoint(1, 1)["isShouldHint"].asBool());
    const float handX = view->getHand()->getPositionX();
    runSeconds(1);
    EXPECT_FLOAT_EQ(view->getHand()->getPositionX(), handX);
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), 150);
    // Neither the back key nor a trip to the background may open the pause dialog here, since play
    // has not begun and the hint must stay in front.
    back();
    background();
    foreground();
    runFrames(1);
    EXPECT_FALSE(view->isPaused());
    EXPECT_TRUE(hintShowing());
    EXPECT_EQ(audio().currentMusic(), "");

    tap(400, 300);
    ASSERT_TRUE(runUntil([] { return !hintShowing(); }, 1));
    // Play begins a frame after the hint is gone, hence the short wait before the song is checked.
    runFrames(2);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin1.mp3");
    runSeconds(0.5f);
    EXPECT_NE(view->getHand()->getPositionX(), handX);
}

TEST_F(Game1Test, GoingToTheBackgroundAroundTheHintDoesNotPauseAFieldThatHasNotStarted) {
    prepareRecord({});
    boot();
    // No frame runs between this call and the first trip to the background, so the app leaves
    // while the new scene still waits.
    ASSERT_TRUE(zen::HostHooks::shared().runStartHandler("game1"));
    // The scene is made but not yet on stage.
    background();
    foreground();
    runFrames(1);
    GameView* view = game();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isPaused());
    // One frame puts the scene on stage but does not show the hint yet. The next trip to the
    // background falls into that gap.
    ASSERT_FALSE(hintShowing());
    background();
    foreground();
    runFrames(1);
    EXPECT_FALSE(view->isPaused());
    ASSERT_TRUE(hintShowing());
    tap(240, 160);
    // Sliding out, the hint is still up; then its follow-up starts play on the next frame.
    ASSERT_TRUE(runUntil(
        [&] {
            // The trip is made inside the condition, so it is repeated at each check while the
            // hint slides out and no single moment of the slide is relied on.
            background();
            foreground();
            return !hintShowing();
        },
        1));
    // The hint is gone but the field has not started, the last gap in which a pause would be
    // wrong.
    background();
    foreground();
    EXPECT_FALSE(view->isPaused());
    runFrames(2);
    EXPECT_FALSE(view->isPaused());
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin1.mp3");
    const float handX = view->getHand()->getPositionX();
    runSeconds(0.5f);
    EXPECT_NE(view->getHand()->getPositionX(), handX);
    // Once play runs, the back key does pause, so the checks above did not pass merely because
    // pausing was dead.
    back();
    EXPECT_TRUE(view->isPaused());
}

// The swipes are made one after another; lane and flipped are the state right after the last one,
// before Zib has arrived.
struct SwipeCase {
    const char* name;
    std::vector<float> swipes;
    int lane;
    bool flipped;
};

// GoogleTest finds this by its name and type and prints the case's name instead of its raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.name;
}

class SwipeTest : public Game1Test, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, MovesZibOneLaneAtATime) {
    const SwipeCase& c = GetParam();
    GameView* view = startGame1({hintShown()});
    // A chick landing during the swipes could change the step and with it the expected spot.
    stopThrowing();
    for (float dx : c.swipes) swipeBy(dx);
    EXPECT_EQ(view->getLane(), c.lane);
    // Zib is mirrored only while he moves to the left, so this is read at once and again after the
    // move has ended.
    EXPECT_EQ(view->getZib()->isFlipX(), c.flipped);
    runSeconds(0.35f);
    EXPECT_EQ(view->getZib()->getPosition(), view->getZibSpot(c.lane, view->getStep()));
    EXPECT_FALSE(view->getZib()->isFlipX());
}

// The pairs of 5 and 6 points mark the threshold on both sides. A swipe against the edge leaves
// the lane as it is, and a swipe to the right undoes the mirroring of an earlier one to the left.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTest,
                         ::testing::Values(SwipeCase{"FivePointsRightDoNothing", {5}, CHANNEL_MIDDLE, false},
                                           SwipeCase{"FivePointsLeftDoNothing", {-5}, CHANNEL_MIDDLE, false},
                                           SwipeCase{"SixPointsRight", {6}, CHANNEL_RIGHT, false},
                                           SwipeCase{"SixPointsLeft", {-6}, CHANNEL_LEFT, true},
                                           SwipeCase{"RightAgainstTheEdge", {30, 30}, CHANNEL_RIGHT, false},
                                           SwipeCase{
                                               "LeftAgainstTheEdge", {-30, -30, -30}, CHANNEL_LEFT, true},
                                           SwipeCase{"BackToTheMiddle", {-30, 30}, CHANNEL_MIDDLE, false}),
                         CaseName());

TEST_F(Game1Test, EachFingerIsItsOwnSwipe) {
    GameView* view = startGame1({hintShown()});
    stopThrowing();
    // A finger resting while a second one goes down elsewhere, then lifted where it went down.
    down(1, 240, 160);
    runFrames(1);
    down(2, 100, 160);
    runFrames(1);
    // Measured from the second finger's start at 100, this lift would be a swipe of 140 points;
    // measured from its own start it is none.
    up(1, 240, 160);
    runFrames(1);
    EXPECT_EQ(view->getLane(), CHANNEL_MIDDLE);
    // The second finger's own swipe still counts.
    up(2, 140, 160);
    runFrames(1);
    EXPECT_EQ(view->getLane(), CHANNEL_RIGHT);
    // A cancelled finger is forgotten.
    down(3, 240, 160);
    runFrames(1);
    cancel(3, 240, 160);
    // Had the start at 240 been kept, this lift would count as 140 points to the left and move
    // Zib.
    up(3, 100, 160);
    runFrames(1);
    EXPECT_EQ(view->getLane(), CHANNEL_RIGHT);
}

TEST_F(Game1Test, PauseFreezesTheFieldTheClockAndTheSong) {
    GameView* view = startGame1({hintShown()});
    // Gives the hand time to throw, so chicks may be in the air when the pause comes.
    runSeconds(3);
    tapNode(buttonIn(view, "gameui/pause_01.png"));
    ASSERT_TRUE(view->isPaused());
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), nullptr);
    const float handX = view->getHand()->getPositionX();
    const int left = view->getCountDown()->getTimeLeft();
    const double song = audio().getMusicPosition();
    std::vector<zen::Vec2> flying;
    // The positions are copied, as the chicks themselves would show any later movement.
    for (zen::Sprite* chick : *view->getChicks()) flying.push_back(chick->getPosition());
    // Touches on the field are ignored while the dialog is up.
    swipeBy(-40);
    EXPECT_EQ(view->getLane(), CHANNEL_MIDDLE);
    runSeconds(10);
    EXPECT_FLOAT_EQ(view->getHand()->getPositionX(), handX);
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), left);
    EXPECT_DOUBLE_EQ(audio().getMusicPosition(), song);
    // The sizes must agree before the loop reads both lists by the same index.
    ASSERT_EQ(view->getChicks()->count(), flying.size());
    for (size_t i = 0; i < flying.size(); ++i) EXPECT_EQ(view->getChicks()->at(i)->getPosition(), flying[i]);

    tapNode(buttonIn(view->getPauseDiag(), "gameui/continue_01.png"));
    EXPECT_FALSE(view->isPaused());
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(Singleton<SoundUtils>::instance()->getListener(), view);
    // The time left is compared in whole seconds, so more than one second has to pass before it is
    // sure to have dropped.
    runSeconds(1.1f);
    EXPECT_NE(view->getHand()->getPositionX(), handX);
    EXPECT_LT(view->getCountDown()->getTimeLeft(), left);
    EXPECT_GT(audio().getMusicPosition(), song);
}

TEST_F(Game1Test, BackKeyAndBackgroundPauseThePlay) {
    GameView* view = startGame1({hintShown()});
    runSeconds(1);
    back();
    EXPECT_TRUE(view->isPaused());
    // Calls the button's handler directly; play has to run again before the background can be
    // shown to pause it.
    view->onBtnContinue(nullptr);
    runSeconds(1);
    background();
    EXPECT_TRUE(view->isPaused());
    foreground();
    runFrames(1);
    // Coming back to the foreground does not resume: the player has to continue from the dialog.
    EXPECT_TRUE(view->isPaused());
    EXPECT_TRUE(audio().isMusicPaused());
}

TEST_F(Game1Test, TheZorvantSkillMakesZibInvincibleForSevenSeconds) {
    GameView* view = startGame1({hintShown(), records::owned(MAGIC_ZORVANT, 5)});
    Button* zorvant = buttonIn(view, "gameui/zorvant_01.png");
    tapNode(zorvant);
    EXPECT_TRUE(view->isInvincible());
    // The aura is Zib's first child, and the song test below relies on the same order.
    zen::Node* aura = view->getZib()->getChildren().front();
    EXPECT_TRUE(aura->isVisible());
    EXPECT_EQ(static_cast<zen::Label*>(zorvant->getChildByTag(MAGIC_ZORVANT))->getString(), "x4");
    // The use is written to the store at once, not at the end of the round.
    EXPECT_EQ(savedItemCount(MAGIC_ZORVANT), 4);
    // The two waits bracket the seven seconds: still on after about 6.9 s, off after about 7.1 s.
    runSeconds(6.9f);
    EXPECT_TRUE(view->isInvincible());
    runSeconds(0.2f);
    EXPECT_FALSE(view->isInvincible());
    EXPECT_FALSE(aura->isVisible());
}

TEST_F(Game1Test, TheSexyLadySkillAddsItsSecondsUpToTheTotal) {
    GameView* view = startGame1({hintShown(), records::owned(MAGIC_SEXYLADY, 2)});
    stopThrowing();
    Button* sexyLady = buttonIn(view, "gameui/sexylady_01.png");
    // About 120 of 150 seconds remain, which leaves room for the first 20 but not for a second 20.
    runSeconds(30);
    const int left = view->getCountDown()->getTimeLeft();
    tapNode(sexyLady);
    runSeconds(0.5f);
    // One second may tick away during the half second of waiting, so the gain may read as 19 or
    // 20.
    EXPECT_GE(view->getCountDown()->getTimeLeft(), left + 20 - 1);
    EXPECT_LE(view->getCountDown()->getTimeLeft(), left + 20);

    // The second use would pass the total: the clock stops at it.
    tapNode(sexyLady);
    // The clock ticks down again after it is filled, so its highest reading over 30 frames is
    // checked, not the last.
    int most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        runFrames(1);
        most = std::max(most, view->getCountDown()->getTimeLeft());
    }
    EXPECT_EQ(most, 150);
    // That was the second of two owned, and a skill with none left hides its button.
    EXPECT_FALSE(sexyLady->isVisible());
}

TEST_F(Game1Test, TheSongBringsTheWildHorsesAndTheInvincibilityAndRearmsThemWhenItEnds) {
    GameView* view = startGame1({hintShown()});
    const double song = audio().getMusicDuration();
    // The song has to outlast the moment at 53.4 s and the seven seconds after it, or the checks
    // below would run into its restart.
    ASSERT_GT(song, 53.4 + 7);
    // Runs the game itself while it counts changes of the horse's picture, so each call also moves
    // the song on by the given seconds.
    auto frameChanges = [&](float seconds) {
        auto* horse = static_cast<zen::Sprite*>(view->getChildByTag(31));
        int changes = 0;
        std::string last = horse->getFrameName();
        for (float t = 0; t < seconds; t += 0.02f) {
            runFrames(1);
            if (horse->getFrameName() != last) ++changes;
            last = horse->getFrameName();
        }
        return changes;
    };
    // The windows run from 44 to 48.5 s and from 48.5 to 50 s; the second holds the moment at 49
    // s.
    runSeconds(44);
    EXPECT_EQ(frameChanges(4.5f), 0);   // the first horse rests from 42.3 s to 55.3 s ...
    EXPECT_GE(frameChanges(1.5f), 10);  // ... unless the song sends it wild at 49 s.
    ASSERT_FALSE(view->isInvincible());
    // Stops at 53.3 s, just short of the moment; the next 0.2 s crosses 53.4 s.
    runSeconds(53.3f - 50);
    EXPECT_FALSE(view->isInvincible());
    runSeconds(0.2f);
    EXPECT_TRUE(view->isInvincible());
    EXPECT_TRUE(view->getZib()->getChildren().front()->isVisible());
    // At 60.5 s the seven seconds that began at 53.4 s have just run out.
    runSeconds(7);
    EXPECT_FALSE(view->isInvincible());

    // The song ends and starts again: both moments count from its new start.
    runSeconds(static_cast<float>(song) - 60.5f + 0.2f);
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorin1.mp3");
    EXPECT_LT(audio().getMusicPosition(), 1.0);
    ASSERT_FALSE(view->isOver());
    // 0.2 + 53.1 = 53.3 s into the second round, again just before the moment; the next wait ends
    // at 53.7 s.
    runSeconds(53.1f);
    EXPECT_FALSE(view->isInvincible());
    runSeconds(0.4f);
    EXPECT_TRUE(view->isInvincible());
}

struct CountCase {
    const char* name;
    int level;
    const char* landings;  // D: dodged, H: hit
    int step, hitsInRow, dodgesInRow;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class CountTest : public Game1Test, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, MovesZibByTheRowsOfHitsAndDodges) {
    const CountCase& c = GetParam();
    GameView* view = startGame1({hintShown(), records::gameLevel(c.level)});
    stopThrowing();
    // Blanks in the string only group the landings for the reader and are skipped.
    for (const char* landing = c.landings; *landing; ++landing)
        if (*landing != ' ') land(*landing == 'H');
    EXPECT_EQ(view->getStep(), c.step);
    EXPECT_EQ(view->getHitsInRow(), c.hitsInRow);
    EXPECT_EQ(view->getDodgesInRow(), c.dodgesInRow);
    EXPECT_FALSE(view->isOver());
    int shown = 0;
    for (zen::Label* label : findAll<zen::Label>()) {
        if (label->getParent() != view || label->getZOrder() != 10) continue;
        // The counters show the current rows, not totals, so they fall back to 0 together with
        // them.
        EXPECT_EQ(label->getString(),
                  std::to_string(label->getTag() == GameView::HITS_LABEL_TAG ? c.hitsInRow : c.dodgesInRow));
        ++shown;
    }
    EXPECT_EQ(shown, 2);
    // The step changes at the landing, but Zib needs time to walk and change size, so his place is
    // checked after half a second.
    runSeconds(0.5f);
    EXPECT_EQ(view->getZib()->getPosition(), view->getZibSpot(view->getLane(), c.step));
    EXPECT_FLOAT_EQ(view->getZib()->getScale(), GameView::computeScale(c.step));
}

// Five dodges in a row make a step and clear the row. In AHitResetsTheDodges the hit clears four
// dodges and the last dodge clears the hit, leaving 0 and 1. At step zero the third hit clears its
// row without moving Zib, so a fourth leaves 1. At level 4 ten dodges reach step 2 and a single
// hit leads back to 1.
INSTANTIATE_TEST_SUITE_P(Rows, CountTest,
                         ::testing::Values(CountCase{"AHitResetsTheDodges", 1, "DDDDHD", 0, 0, 1},
                                           CountCase{"FiveDodgesStepNearer", 1, "DDDDD", 1, 0, 0},
                                           CountCase{"ThreeHitsStepBack", 1, "DDDDD HHH", 0, 0, 0},
                                           CountCase{"TwoHitsDoNotYet", 1, "DDDDD HH", 1, 2, 0},
                                           CountCase{"AtStepZeroHitsOnlyReset", 1, "HHHH", 0, 1, 0},
                                           CountCase{"BackCountOneAtLevelFour", 4, "DDDDD DDDDD H", 1, 0, 0},
                                           CountCase{"BackCountOneAtLevelFive", 5, "DDDDD HHH", 0, 0, 0},
                                           CountCase{"NearestStep", 1, "DDDDD DDDDD DDDDD DDDD", 3, 0, 4}),
                         CaseName());

// tallyAfter is the time in seconds from the winning landing to the tally.
struct WinTiming {
    const char* name;
    std::vector<float> swipes;
    float tallyAfter;
};

void PrintTo(const WinTiming& c, std::ostream* out) {
    *out << c.name;
}

class WinTimingTest : public Game1Test, public ::testing::WithParamInterface<WinTiming> {};

TEST_P(WinTimingTest, TheFifthDodgeAtTheNearestStepWinsAndTheTallyFollowsOnce) {
    const WinTiming& c = GetParam();
    GameView* view = startGame1({hintShown(), records::gold(1)});
    stopThrowing();
    for (float dx : c.swipes) swipeBy(dx);
    // 19 dodges are three steps of five and four more, one short of the win.
    for (int i = 0; i < 19; ++i) land(false);
    ASSERT_EQ(view->getStep(), 3);
    ASSERT_FALSE(view->isOver());
    land(false);
    EXPECT_TRUE(view->isOver());
    // The winning row does not add a step; the nearest one stays 3.
    EXPECT_EQ(view->getStep(), 3);
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");
    // Touches change nothing once the round is over.
    const int lane = view->getLane();
    swipeBy(30);
    EXPECT_EQ(view->getLane(), lane);
    // The swipe above took two frames, about 0.04 s, so this ends some 0.04 s before the tally is
    // due and the next wait some 0.06 s after it.
    runSeconds(c.tallyAfter - 0.08f);
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    runSeconds(0.1f);
    EXPECT_TRUE(view->getAddUpDiag()->isVisible());
    // The round ends in the middle lane whichever lane it was won in; from a side lane the tally
    // comes 0.8 s later.
    EXPECT_EQ(view->getZib()->getPosition(), view->getZibSpot(CHANNEL_MIDDLE, 3));
    EXPECT_EQ(savedCheckPoint(1, 1)["score"].asInt(), 300);
    EXPECT_TRUE(savedCheckPoint(1, 2)["isOpened"].asBool());
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 1);
    // A late landing is ignored and the tally is not shown again.
    land(false);
    // The whole store is compared as text, so a second tally that paid or saved again would show
    // up as a difference.
    const std::string saved = storedData();
    runSeconds(3);
    EXPECT_EQ(storedData(), saved);
}

INSTANTIATE_TEST_SUITE_P(Lanes, WinTimingTest,
                         ::testing::Values(WinTiming{"MiddleLane", {}, 1.0f},
                                           WinTiming{"LeftLane", {-30}, 1.8f},
                                           WinTiming{"RightLane", {30}, 1.8f}),
                         CaseName());

TEST_F(Game1Test, TheWinIsSavedTheMomentItHappensAndTheWinPoseCannotBePaused) {
    GameView* view = startGame1({hintShown(), records::gold(4)});
    stopThrowing();
    for (int i = 0; i < 20; ++i) land(false);
    ASSERT_TRUE(view->isOver());
    // Read back through the store file, as a restart would, before the tally is up.
    EXPECT_EQ(savedCheckPoint(1, 1)["score"].asInt(), 300);
    EXPECT_TRUE(savedCheckPoint(1, 2)["isOpened"].asBool());
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    runSeconds(0.5f);
    // The back key and the pause button are both tried, halfway through the second between win and
    // tally.
    back();
    tapNode(view->getChildByTag(BaseGame::PAUSE_BTN_TAG));
    runFrames(1);
    EXPECT_FALSE(view->isPaused());
    EXPECT_FALSE(view->getPauseDiag()->isVisible());
    // Together with the waits above this makes about 1.12 s, past the one second of the middle
    // lane.
    runSeconds(0.6f);
    EXPECT_TRUE(view->getAddUpDiag()->isVisible());
    // The stored gold grows by the coins picked in this round, on top of the 4 it began with.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 4 + view->getCoinCount());
}

TEST_F(Game1Test, TheClockRunningOutMidFlightEndsTheRoundAndTheLandingChangesNothing) {
    GameView* view = startGame1({hintShown(), records::gameLevel(2)});
    // Waits for the last second with a chick in the air, so the clock can run out before that
    // chick lands.
    ASSERT_TRUE(runUntil(
        [&] { return view->getCountDown()->getTimeLeft() <= 1 && !view->getChicks()->empty(); }, 100));
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 2));
    // The rows are read after the end of the round, so a landing that still counted would change
    // them.
    const int hits = view->getHitsInRow(), dodges = view->getDodgesInRow(), step = view->getStep();
    ASSERT_FALSE(view->getChicks()->empty());
    runSeconds(1.1f);
    EXPECT_TRUE(view->getChicks()->empty());
    EXPECT_EQ(view->getHitsInRow(), hits);
    EXPECT_EQ(view->getDodgesInRow(), dodges);
    EXPECT_EQ(view->getStep(), step);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
}

TEST_F(Game1Test, CoinsLieBesideZibAndArePickedBySteppingOnThem) {
    GameView* view = startGame1({hintShown()});
    stopThrowing();
    auto placeCoin = [&] {
        // Whether a call places a coin is left to chance, so it is repeated until one lies there,
        // at most 500 times.
        for (int i = 0; i < 500 && view->getCoins()->count() == 0; ++i) view->generateCoin();
        return view->getCoins()->count() == 1;
    };
    // An unpicked coin blinks out 7 s after it is placed and adds nothing.
    ASSERT_TRUE(placeCoin());
    // A coin's key is lane * STEP_COUNT + step: dividing gives the lane, the remainder the step.
    // With four steps, key 9 would be lane 2, step 1.
    const int index = view->getCoins()->keys().front();
    EXPECT_NE(index / GameView::STEP_COUNT, view->getLane());
    EXPECT_EQ(index % GameView::STEP_COUNT, view->getStep());
    // While one coin lies on the field, further calls add no second one.
    for (int i = 0; i < 200; ++i) view->generateCoin();
    EXPECT_EQ(view->getCoins()->count(), 1u);
    runSeconds(6.9f);
    EXPECT_EQ(view->getCoins()->count(), 1u);
    runSeconds(0.2f);
    EXPECT_EQ(view->getCoins()->count(), 0u);
    EXPECT_EQ(view->getCoinCount(), 0);

    // Stepping onto one picks it as the finger lifts; it goes about 0.32 s later.
    ASSERT_TRUE(placeCoin());
    const int coinLane = view->getCoins()->keys().front() / GameView::STEP_COUNT;
    swipeBy(coinLane > view->getLane() ? 30 : -30);
    // One swipe moves one lane, so a coin two lanes away needs a second.
    if (view->getLane() != coinLane) swipeBy(coinLane > view->getLane() ? 30 : -30);
    ASSERT_EQ(view->getLane(), coinLane);
    // The picked coin stays in the list while it disappears, so it is still there after 0.2 s and
    // gone after 0.4 s.
    runSeconds(0.2f);
    EXPECT_EQ(view->getCoins()->count(), 1u);
    runSeconds(0.2f);
    EXPECT_EQ(view->getCoins()->count(), 0u);
    EXPECT_EQ(view->getCoinCount(), 1);
}

}  // namespace
