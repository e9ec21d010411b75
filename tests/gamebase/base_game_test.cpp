// The game scene base end to end on a stand-in game: skill buttons and their counts, spending thrown
// items, the pause dialog and the tasks that pause with it, the fail and tally dialogs, and leaving.
#include <gtest/gtest.h>

#include <string>

#include "common/Button.h"
#include "common/CountDown.h"
#include "common/Task.h"
#include "engine/actions_instant.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/transition.h"
#include "gamebase/game_scene_test.h"
#include "gamebase/stand_in_game.h"
#include "support/case_names.h"
#include "support/game_harness.h"
#include "view/GameSelector.h"
#include "view/HintDiag.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/MagicInfo.h"

namespace {

// The height of the screen, whose width is 480. The y axis points up, so positions near H are at
// the top.
const float H = 320;

class BaseGameTest : public GameSceneTest {
  protected:
    StandInGame* startStandIn(std::initializer_list<RecordEdit> edits = {}) {
        // The record has to be edited before the boot, because the game starts from what is
        // stored. Tests that need several edits prepare them first and call launchStandIn
        // themselves.
        prepareRecord(edits);
        return launchStandIn();
    }
    /// Boots on the record prepared before and puts a stand-in game on screen, in play.
    StandInGame* launchStandIn() {
        boot();
        EXPECT_TRUE(startAt("menu"));
        zen::Director::shared().replaceScene(StandInGame::createScene());
        runFrames(1);
        return find<StandInGame>();
    }
    static std::string countText(Button* button, int id) {
        // The count is a label child of the button, tagged with the item's id. A button without
        // one gives an empty string, so the comparison fails cleanly.
        auto* label = dynamic_cast<zen::Label*>(button->getChildByTag(id));
        return label ? label->getString() : "";
    }
    static std::string line(const char* name, int value) {
        char text[128];
        // Building the expected text from the game's own format string keeps the tests valid when
        // the wording changes. Text past 127 characters would be cut.
        std::snprintf(text, sizeof text, Lang::r_l_game_p_p, name, value);
        return text;
    }
};

TEST_F(BaseGameTest, HudAndDialogsAreLaidOutAboveThePlayfield) {
    StandInGame* game = startStandIn();
    ASSERT_NE(game, nullptr);
    Button* pause = game->getPauseBtn();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getTag(), BaseGame::PAUSE_BTN_TAG);
    EXPECT_EQ(pause->getZOrder(), BaseGame::HUD_Z);
    const zen::Size size = pause->getContentSize();
    EXPECT_EQ(pause->getPosition(), zen::Vec2(size.width / 2 + 10, size.height / 2 + 10));

    CountDown* clock = game->getCountDown();
    ASSERT_NE(clock, nullptr);
    const zen::Size clockSize = clock->getContentSize();
    EXPECT_EQ(clock->getPosition(), zen::Vec2(480 - clockSize.width / 2 - 15, H - clockSize.height / 2 - 10));

    for (zen::Layer* diag : {game->getPauseDiag(), game->getAddUpDiag(), game->getFailDiag()}) {
        EXPECT_FALSE(diag->isVisible());
        EXPECT_EQ(diag->getZOrder(), BaseGame::DIAG_Z);
        // A dialog is twice as tall as the screen and rests at y -H once shown, so its upper half
        // covers the screen. A button at 1.5 * H = 480 inside it then appears at 480 - 320 = 160,
        // the middle of the screen.
        EXPECT_EQ(diag->getContentSize(), zen::Size(480, 2 * H));
    }
    Button* selector = buttonIn(game->getPauseDiag(), "gameui/selector_01.png");
    Button* resume = buttonIn(game->getPauseDiag(), "gameui/continue_01.png");
    Button* retry = buttonIn(game->getPauseDiag(), "gameui/retry_01.png");
    ASSERT_TRUE(selector && resume && retry);
    EXPECT_EQ(selector->getPosition(), zen::Vec2(240, 1.5f * H));
    const float width = selector->getContentSize().width;
    EXPECT_EQ(resume->getPosition(), zen::Vec2(240 - width - 20, 1.5f * H));
    EXPECT_EQ(retry->getPosition(), zen::Vec2(240 + width + 20, 1.5f * H));
    EXPECT_TRUE(buttonIn(game->getAddUpDiag(), "selector/back_01.png")->isFlipX());
    // With no item owned, the chick is what the player throws.
    EXPECT_EQ(game->getCurMagic()->getId(), MAGIC_CHICK);
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

struct SkillCase {
    const char* name;
    int zorvant, sexyLady;
};

void PrintTo(const SkillCase& c, std::ostream* out) {
    *out << c.name;
}

class SkillButtonTest : public BaseGameTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillButtonTest, ShowTheOwnedCountsOrHide) {
    const SkillCase c = GetParam();
    prepareRecord({});
    // Only counts above zero are written, so a zero in the table means that the record has no such
    // item, not an entry with a count of 0. Successive calls add to the same record, which the
    // case with both items needs.
    if (c.zorvant > 0) prepareRecord({records::owned(MAGIC_ZORVANT, c.zorvant)});
    if (c.sexyLady > 0) prepareRecord({records::owned(MAGIC_SEXYLADY, c.sexyLady)});
    StandInGame* game = launchStandIn();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getZorvantBtn()->isVisible(), c.zorvant > 0);
    EXPECT_EQ(game->getSexyLadyBtn()->isVisible(), c.sexyLady > 0);
    if (c.zorvant > 0) {
        EXPECT_EQ(countText(game->getZorvantBtn(), MAGIC_ZORVANT), "x" + std::to_string(c.zorvant));
    }
    if (c.sexyLady > 0) {
        EXPECT_EQ(countText(game->getSexyLadyBtn(), MAGIC_SEXYLADY), "x" + std::to_string(c.sexyLady));
    }
    Button* zorvant = game->getZorvantBtn();
    const zen::Size size = zorvant->getContentSize();
    EXPECT_EQ(zorvant->getPosition(), zen::Vec2(size.width / 2 + 10, H / 2 + size.height / 2));
    // The place is checked in the hidden cases too: the second button keeps its slot under the
    // first even when the first is not visible.
    EXPECT_EQ(game->getSexyLadyBtn()->getPosition(),
              zen::Vec2(zorvant->getPositionX(), zorvant->getPositionY() - size.height - 15));
}

INSTANTIATE_TEST_SUITE_P(Owned, SkillButtonTest,
                         ::testing::Values(SkillCase{"None", 0, 0}, SkillCase{"ZorvantOnly", 5, 0},
                                           SkillCase{"SexyLadyOnly", 0, 3}, SkillCase{"Both", 10, 5}),
                         CaseName());

TEST_F(BaseGameTest, AUseCountsDownAndIsSaved) {
    StandInGame* game = startStandIn({records::owned(MAGIC_SEXYLADY, 5)});
    tapNode(game->getSexyLadyBtn());
    ASSERT_EQ(game->usedSkills, std::vector<int>{MAGIC_SEXYLADY});
    EXPECT_EQ(countText(game->getSexyLadyBtn(), MAGIC_SEXYLADY), "x4");
    EXPECT_TRUE(game->getSexyLadyBtn()->isVisible());
    // The use is written to storage at once, so the button's text and the saved count must both be
    // 4 after one tap.
    EXPECT_EQ(savedItemCount(MAGIC_SEXYLADY), 4);
}

TEST_F(BaseGameTest, TheLastUseHidesTheButtonRemovesTheItemAndStillApplies) {
    StandInGame* game = startStandIn({records::owned(MAGIC_ZORVANT, 1)});
    ASSERT_TRUE(game->getZorvantBtn()->isVisible());
    tapNode(game->getZorvantBtn());
    EXPECT_EQ(game->usedSkills, std::vector<int>{MAGIC_ZORVANT});
    // The count has already dropped to 0 when the skill is applied. The skill's code must
    // therefore not take a count of 0 as a reason to do nothing.
    EXPECT_EQ(game->countAtUse, std::vector<int>{0});
    EXPECT_FALSE(game->getZorvantBtn()->isVisible());
    // A used-up item leaves the record altogether, so code that looks it up must be ready for
    // null.
    EXPECT_EQ(store().getMagicInfo(MAGIC_ZORVANT), nullptr);
    EXPECT_EQ(savedItemCount(MAGIC_ZORVANT), 0);
    // The hidden button takes no more touches.
    runFrames(2);
    tapNode(game->getZorvantBtn());
    EXPECT_EQ(game->usedSkills.size(), 1u);
}

struct ItemCase {
    const char* name;
    std::vector<std::pair<int, int>> owned;  // id, uses
    int spends;
    int currentAfter;
    int usedUpCalls;
    int countAfter;  // of the first owned item, as saved
};

void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << c.name;
}

class ThrownItemTest : public BaseGameTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ThrownItemTest, IsSpentPerLandingAndReplacedWhenUsedUp) {
    const ItemCase& c = GetParam();
    prepareRecord({});
    for (auto [id, uses] : c.owned) prepareRecord({records::owned(id, uses)});
    StandInGame* game = launchStandIn();
    ASSERT_NE(game, nullptr);
    // Each call stands for one landing and spends the item in hand at that moment. If an item runs
    // out partway, the calls after it would spend its replacement.
    for (int i = 0; i < c.spends; ++i) game->reduceMagic();
    EXPECT_EQ(game->getCurMagic()->getId(), c.currentAfter);
    // The game's current item and the one selected in the store have to change together, or the
    // next game would start with an item that is gone.
    EXPECT_EQ(store().getMagicInfo()->getId(), c.currentAfter);
    EXPECT_EQ(game->magicUsedUp, c.usedUpCalls);
    if (!c.owned.empty()) {
        EXPECT_EQ(savedItemCount(c.owned.front().first), c.countAfter);
    }
    // A negative count marks the chick as unlimited. It must stay negative through any number of
    // throws, since it is the item left when the others run out.
    EXPECT_LT(store().getMagicInfo(MAGIC_CHICK)->count, 0);
}

// The item listed first is the one in hand at the start. With 2 bottles and 10 bricks, two
// landings use up the bottles, report that once and leave the bricks in hand.
INSTANTIATE_TEST_SUITE_P(
    Items, ThrownItemTest,
    ::testing::Values(
        ItemCase{"ChickNeverSpent", {}, 3, MAGIC_CHICK, 0, 0},
        ItemCase{"SlipperCountsDown", {{MAGIC_SLIPPER, 3}}, 2, MAGIC_SLIPPER, 0, 1},
        ItemCase{"LastSlipperLeavesTheChick", {{MAGIC_SLIPPER, 1}}, 1, MAGIC_CHICK, 1, 0},
        ItemCase{"LastBrickLeavesTheSlipper", {{MAGIC_BRICK, 1}, {MAGIC_SLIPPER, 4}}, 1, MAGIC_SLIPPER, 1, 0},
        ItemCase{"LastBottleLeavesTheBrick", {{MAGIC_BOTTLE, 2}, {MAGIC_BRICK, 10}}, 2, MAGIC_BRICK, 1, 0}),
    CaseName());

TEST_F(BaseGameTest, AWinCreditsTheCoinsAtOnceThenShowsTheTally) {
    StandInGame* game = startStandIn({records::gold(100)});
    ASSERT_EQ(game->playStarts, 1);
    // Just past three seconds of play, which the tally reports as 3.
    runSeconds(3.1f);
    game->collectCoins(7);
    game->endRound(true);
    // Kept the moment the round is won, before the tally shows.
    EXPECT_EQ(store().getCoin(), 107);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 107);
    EXPECT_EQ(game->roundEnds, std::vector<bool>{true});
    EXPECT_TRUE(game->isOver());
    // The result is decided at once, but the dialog follows after a delay. Code that asks whether
    // the round is over must not use the dialog as the sign.
    EXPECT_FALSE(game->isEndDiagShown());
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");
    // Coins that finish their pick-up after the win count no more.
    game->collectCoins(2);
    runSeconds(1.1f);
    zen::Layer* tally = game->getAddUpDiag();
    EXPECT_TRUE(tally->isVisible());
    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    const int values[] = {3, 997, 7};
    // The labels are tagged 1 to 3 in the order time, score, coins. The coin line shows 7 and not
    // 9, because the two collected after the win are ignored.
    for (int tag = 1; tag <= 3; ++tag) {
        auto* label = dynamic_cast<zen::Label*>(tally->getChildByTag(tag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), line(names[tag - 1], values[tag - 1]));
    }
    runSeconds(0.3f);
    EXPECT_EQ(tally->getPosition(), zen::Vec2(0, -H));
    // Still 100 + 7: showing the tally does not credit the coins a second time.
    EXPECT_EQ(store().getCoin(), 107);
    EXPECT_FALSE(game->getPauseBtn()->isEnable());
}

TEST_F(BaseGameTest, OnceTheRoundIsOverNothingPausesIt) {
    StandInGame* game = startStandIn();
    game->endRound(false);
    // The first result stands. A win reported after the loss is dropped, so the end is handled
    // once and the losing sound remains the last one played.
    game->endRound(true);
    EXPECT_EQ(game->roundEnds, std::vector<bool>{false});
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    // Before the dialog and under it: the pause button, the back key and the background do nothing.
    for (float wait : {0.2f, 0.6f}) {
        runSeconds(wait);
        tapNode(game->getPauseBtn());
        back();
        background();
        foreground();
        runFrames(1);
        EXPECT_FALSE(game->isPaused());
        EXPECT_FALSE(game->getPauseDiag()->isVisible());
    }
    EXPECT_TRUE(game->getFailDiag()->isVisible());
    EXPECT_EQ(audio().currentMusic(), "");
}

TEST_F(BaseGameTest, AHudButtonHeldAcrossAPauseOrTheEndDoesNothingWhenReleased) {
    StandInGame* game = startStandIn({records::owned(MAGIC_SEXYLADY, 5)});
    const zen::Vec2 at = game->getSexyLadyBtn()->getPosition();
    // The finger goes down while the game is in play and stays down, so the button has already
    // accepted the touch when the pause arrives. The release must then not count as a press.
    down(7, at.x, at.y);
    runFrames(1);
    back();
    runFrames(1);
    ASSERT_TRUE(game->isPaused());
    up(7, at.x, at.y);
    runFrames(1);
    EXPECT_TRUE(game->usedSkills.empty());
    // The pause dialog needs this time to slide into place before its button can be tapped where
    // it will be.
    runSeconds(0.2f);
    tapNode(buttonIn(game->getPauseDiag(), "gameui/continue_01.png"));
    runSeconds(0.3f);
    ASSERT_FALSE(game->isPaused());

    down(8, at.x, at.y);
    runFrames(1);
    game->endRound(true);
    // Read after the end and before the release. Had the held skill still applied, it would have
    // moved the clock away from this value, and the saved count would be 4.
    const int left = game->getCountDown()->getTimeLeft();
    up(8, at.x, at.y);
    runSeconds(1.5f);
    EXPECT_TRUE(game->usedSkills.empty());
    EXPECT_EQ(game->getCountDown()->getTimeLeft(), left);
    EXPECT_EQ(savedItemCount(MAGIC_SEXYLADY), 5);
}

TEST_F(BaseGameTest, SongMomentsPauseAreReArmedAtSongEndAndDroppedAtTheEnd) {
    StandInGame* game = startStandIn();
    int fired = 0;
    game->addSongMoment(1.0f, [&fired] { ++fired; });
    runSeconds(0.5f);
    // The song ends before the moment: it counts again from the new start (the stand-in arms none).
    game->onFinish();
    // 1.5 s have passed since the moment was armed, so it would have fired by now if the end of
    // the song had not dropped it.
    runSeconds(1.0f);
    EXPECT_EQ(fired, 0);
    // Armed again so that the end of the round has something pending to drop. The 2 s wait runs
    // well past its time.
    game->addSongMoment(1.0f, [&fired] { ++fired; });
    game->endRound(false);
    runSeconds(2.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(game->songEnds, 1);
}

struct ClockSkillCase {
    const char* name;
    bool clockToWin;
    int total;
    float elapsed;  // seconds of play before the skill
    int leftAfter;
    const char* shown;  // the change drawn over the clock, or "" for none
};

void PrintTo(const ClockSkillCase& c, std::ostream* out) {
    *out << c.name;
}

class ClockSkillTest : public BaseGameTest, public ::testing::WithParamInterface<ClockSkillCase> {};

TEST_P(ClockSkillTest, SexyLadyMovesTheClockTheWayThatHelps) {
    const ClockSkillCase& c = GetParam();
    StandInGame* game = startStandIn({records::owned(MAGIC_SEXYLADY, 2)});
    game->clockToWin = c.clockToWin;
    game->getCountDown()->setTime(c.total);
    game->getCountDown()->start();
    runSeconds(c.elapsed);
    tapNode(game->getSexyLadyBtn());
    runFrames(2);
    bool drawn = false;
    // The change is drawn as a label of its own, so the whole scene is searched. The result is
    // accumulated, and a later label with other text does not undo a match.
    for (zen::Label* label : findAll<zen::Label>()) drawn = drawn || label->getString() == c.shown;
    EXPECT_EQ(drawn, *c.shown != 0);
    runSeconds(0.8f);
    EXPECT_EQ(game->getCountDown()->getTimeLeft(), c.leftAfter);
    EXPECT_EQ(savedItemCount(MAGIC_SEXYLADY), 1);
    EXPECT_FALSE(game->isOver());
}

// A full change is 20 seconds: 60 - 25 + 20 = 55 and 60 - 20 = 40. In the last case 15 - 3 leaves
// 12, so only 11 are taken off and 1 stays. The clock then still runs out by itself, and the skill
// does not end the round on the spot.
INSTANTIATE_TEST_SUITE_P(Clocks, ClockSkillTest,
                         ::testing::Values(ClockSkillCase{"CountingToALossAdds", false, 60, 25, 55, "+20"},
                                           ClockSkillCase{"CountingToAWinTakesOff", true, 60, 0, 40, "-20"},
                                           ClockSkillCase{"NeverBelowOneSecond", true, 15, 3, 1, "-11"}),
                         CaseName());

TEST_F(BaseGameTest, ALossShowsTheFailDialogAndSaves) {
    StandInGame* game = startStandIn();
    const std::string before = storedData();
    // Called directly, without ending a round first, so the dialog is up at once and there is no
    // delay to wait for.
    game->showFailDiag();
    EXPECT_TRUE(game->getFailDiag()->isVisible());
    runSeconds(0.3f);
    EXPECT_EQ(game->getFailDiag()->getPosition(), zen::Vec2(0, -H));
    EXPECT_FALSE(storedData().empty());
    auto* text = dynamic_cast<zen::Label*>(game->getFailDiag()->getChildByTag(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), Lang::r_l_fail);
    EXPECT_FALSE(game->getPauseBtn()->isEnable());
}

TEST_F(BaseGameTest, PauseFreezesTheTreeTasksAndClockAndContinueResumes) {
    StandInGame* game = startStandIn({records::owned(MAGIC_ZORVANT, 2)});
    int fired = 0;
    // The task is due after 0.5 s of play. It gets 0.2 s before the pause and 0.4 s after it, so
    // it fires only if the pause keeps the time already counted and adds none of its own.
    game->startTask(0.5f, zen::Call::create([&fired] { ++fired; }));
    game->getCountDown()->start();
    runSeconds(0.2f);
    tapNode(game->getPauseBtn());
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(interstitialShown());
    EXPECT_FALSE(game->getPauseBtn()->isEnable());
    EXPECT_FALSE(game->getZorvantBtn()->isEnable());
    runSeconds(0.15f);
    EXPECT_EQ(game->getPauseDiag()->getPosition(), zen::Vec2(0, -H));
    const int left = game->getCountDown()->getTimeLeft();
    runSeconds(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(game->getCountDown()->getTimeLeft(), left);
    // A second press changes nothing.
    game->onBtnPause(nullptr);
    EXPECT_TRUE(game->isPaused());

    tapNode(buttonIn(game->getPauseDiag(), "gameui/continue_01.png"));
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(interstitialShown());
    EXPECT_TRUE(game->getPauseBtn()->isEnable());
    EXPECT_TRUE(game->getZorvantBtn()->isEnable());
    runSeconds(0.4f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(game->getPauseDiag()->isVisible());
    runSeconds(1.0f);
    EXPECT_LT(game->getCountDown()->getTimeLeft(), left);
    // A task that has fired stays in the list and is marked finished, so an entry there is not
    // proof that something is still pending.
    EXPECT_TRUE(game->getTasks()->at(0)->isFinished());
}

TEST_F(BaseGameTest, ContinueWithoutAPauseOnlyHidesTheInterstitial) {
    StandInGame* game = startStandIn();
    // Pressing continue outside a pause must neither start a pause nor bring the dialog up.
    game->onBtnContinue(nullptr);
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(interstitialShown());
    EXPECT_FALSE(game->getPauseDiag()->isVisible());
}

TEST_F(BaseGameTest, BackKeyAndBackgroundPauseExceptUnderTheHint) {
    StandInGame* game = startStandIn();
    // The hint has its own claim on the screen. While it is up, neither the back key nor going to
    // the background may put the pause dialog over it.
    HintDiag::sharedDiag()->show(Lang::r_l_teach_hint[0], nullptr, nullptr);
    runFrames(1);
    back();
    background();
    foreground();
    runFrames(1);
    EXPECT_FALSE(game->isPaused());
    // A tap closes the hint, and the wait lets it disappear. Only then do the same inputs pause
    // the game.
    tap(240, 160);
    runSeconds(0.5f);
    ASSERT_FALSE(HintDiag::sharedDiag()->isShow());

    back();
    runFrames(1);
    EXPECT_TRUE(game->isPaused());
    game->onBtnContinue(nullptr);
    runSeconds(0.2f);
    background();
    // Checked without running a frame: the pause has to take hold inside the background call,
    // since no more frames may come after it.
    EXPECT_TRUE(game->isPaused());
    foreground();
    // Coming back keeps the music and the game paused under the dialog.
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(game->getPauseDiag()->isVisible());
}

TEST_F(BaseGameTest, SelectorButtonCrossFadesToTheSelectorWithTheMenuSong) {
    StandInGame* game = startStandIn();
    game->onBtnPause(nullptr);
    runSeconds(0.15f);
    tapNode(buttonIn(game->getPauseDiag(), "gameui/selector_01.png"));
    EXPECT_TRUE(zen::Director::shared().isInTransition());
    // The menu song has taken over while the scenes are still fading, not after the fade is done.
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
    settle();
    EXPECT_EQ(sceneLayerType(), "GameSelector");
    EXPECT_FALSE(interstitialShown());
}

TEST_F(BaseGameTest, RetryTileFadesToANewGameAndCostsNothing) {
    StandInGame* game = startStandIn({records::gold(50), records::owned(MAGIC_BRICK, 3)});
    game->showFailDiag();
    runSeconds(0.3f);
    tapNode(buttonIn(game->getFailDiag(), "gameui/retry_01.png"));
    // During the fade the running scene is the transition itself. That is why it can be caught
    // here by its type, and why the new game is looked up only after settling.
    auto* fade = dynamic_cast<zen::TileFadeTransition*>(zen::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    settle();
    StandInGame* again = find<StandInGame>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_FALSE(again->isOver());
    // The record is as it was before the retry, 50 gold and 3 bricks: a lost round followed by a
    // new one charges nothing.
    EXPECT_EQ(store().getCoin(), 50);
    EXPECT_EQ(store().getMagicInfo(MAGIC_BRICK)->count, 3);
}

TEST_F(BaseGameTest, UnfiredTasksLeaveWithTheScene) {
    StandInGame* game = startStandIn();
    int fired = 0;
    game->startTask(1.0f, zen::Call::create([&fired] { ++fired; }));
    // The scene is replaced well before the task's one second is up, and the wait then runs past
    // it. A task that outlived its game would raise the counter.
    zen::Director::shared().replaceScene(GameSelector::createScene());
    runSeconds(2);
    EXPECT_EQ(fired, 0);
}

}  // namespace

namespace {

// The pops on the game's layer (rimmed labels at the feedback's depth), by their boxes.
std::vector<zen::Rect> popBoxes(BaseGame* game) {
    std::vector<zen::Rect> boxes;
    for (zen::Node* child : game->getChildren()) {
        auto* label = dynamic_cast<zen::Label*>(child);
        // Pops have no tag or accessor, so they are recognised by type and by depth, one below the
        // HUD. Any other label placed at that depth would be counted as well.
        if (!label || label->getZOrder() != BaseGame::HUD_Z - 1) continue;
        const zen::Size size = label->getContentSize();
        // The position is the label's centre, so half the size is taken off to get the lower left
        // corner. The boxes do not take scaling into account.
        boxes.emplace_back(label->getPositionX() - size.width / 2, label->getPositionY() - size.height / 2,
                           size.width, size.height);
    }
    return boxes;
}

TEST_F(BaseGameTest, TwoPopsOfOneFrameNeverShareASpotAndNoneRisesIntoTheTopBar) {
    StandInGame* game = startStandIn();
    ASSERT_NE(game, nullptr);
    // A dodge and a hit on ZIB's face in the same frame.
    game->playHitFeedback(zen::Vec2(240, 160), nullptr, 1);
    // The same point is asked for twice with no frame in between, so the second pop has to be
    // moved aside to keep the boxes apart.
    game->playHitFeedback(zen::Vec2(240, 160), nullptr, 2);
    std::vector<zen::Rect> boxes = popBoxes(game);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0].intersects(boxes[1]));
    // A hit right under the coin plate: the pop and its rise stay under the top bar.
    runFrames(1);
    game->playHitFeedback(zen::Vec2(240, H - 20), nullptr, 1);
    boxes = popBoxes(game);
    ASSERT_EQ(boxes.size(), 3u);
    // The top bar begins at 320 - 34 = 286, with one unit of tolerance. A pop rises by 30, so its
    // upper edge may start no higher than 257, although the hit was at y 300.
    EXPECT_LE(boxes.back().maxY() + 30, H - 34 + 1);
}

}  // namespace
