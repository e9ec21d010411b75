// The application shell end to end: the picture set chosen for the screen and memory, the app
// leaving for the background and coming back, and `--start NAME`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AppShell.h"
#include "SceneDirectory.h"
#include "TextureManager.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/zen.h"
#include "gamebase/stand_in_game.h"
#include "scenes/scene_test.h"
#include "support/case_names.h"
#include "view/GameSelector.h"
#include "view/HintDiag.h"
#include "view/Waiting.h"
#include "view/data/GameDef.h"

namespace {

class LifecycleTest : public SceneTest {
  protected:
    void enterStandInGame() {
        prepareRecord({});
        boot();
        ASSERT_TRUE(startAt("menu"));
        zen::Director::shared().replaceScene(StandInGame::createScene());
        runFrames(1);
        game = find<StandInGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(TextureManager::shared()->getCurLayer(), game);
        ASSERT_EQ(audio().currentMusic(), "snd/pelvorin1.mp3");
    }
    StandInGame* game = nullptr;
};

TEST_F(LifecycleTest, BackgroundPausesARunningGameAndForegroundKeepsItsMusicPaused) {
    enterStandInGame();
    background();
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(game->getPauseDiag()->isVisible());
    EXPECT_TRUE(interstitialShown());
    EXPECT_FALSE(zen::Director::shared().isAnimating());
    EXPECT_TRUE(audio().isMusicPaused());
    // Read after the app has left, so the ten frames requested next must not raise it: a stopped
    // director draws nothing even when the loop keeps calling.
    const unsigned long long frames = zen::Director::shared().getFrameCount();
    runFrames(10);
    EXPECT_EQ(zen::Director::shared().getFrameCount(), frames);

    foreground();
    EXPECT_TRUE(zen::Director::shared().isAnimating());
    // Returning restarts the drawing but not the game. The pause dialog still holds it, so the
    // music has to stay silent until the player resumes.
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_TRUE(game->isPaused());
    EXPECT_FALSE(loadingShown());
}

// While the hint is up it already holds the player, so leaving must neither add the pause dialog
// nor show the interstitial. As the game was not paused, the return resumes the music by itself,
// unlike in the case above.
TEST_F(LifecycleTest, BackgroundUnderTheTeachingHintDoesNotPauseTheGame) {
    enterStandInGame();
    HintDiag::sharedDiag()->show("hint", nullptr, nullptr);
    runSeconds(0.3f);
    background();
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(game->getPauseDiag()->isVisible());
    EXPECT_FALSE(interstitialShown());
    EXPECT_FALSE(zen::Director::shared().isAnimating());
    EXPECT_TRUE(audio().isMusicPaused());
    foreground();
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_TRUE(HintDiag::sharedDiag()->isShow());
}

// The same two cases on game 1 itself: its teaching hint is due at level 1 and done at level 2.
TEST_F(LifecycleTest, GameOnePausesInTheBackgroundOnlyWithoutItsHint) {
    // Level 1 gives a hint and therefore no pause; level 2 gives no hint and a pause. Every
    // expectation below is written in terms of `hintDue`, and the trace names the round that
    // failed.
    for (bool hintDue : {true, false}) {
        SCOPED_TRACE(hintDue ? "hint due" : "hint done");
        prepareRecord({records::gameLevel(hintDue ? 1 : 2)});
        boot();
        ASSERT_TRUE(startAt("game1"));
        runSeconds(0.5f);
        auto* game = find<BaseGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(HintDiag::sharedDiag()->isShow(), hintDue);
        background();
        EXPECT_EQ(game->isPaused(), !hintDue);
        foreground();
        // With the hint due the music must be running again. With it done, it must be paused
        // exactly when there is background music to pause, so a game without music passes too.
        EXPECT_EQ(audio().isMusicPaused(), !hintDue && audio().isBackgroundMusicPlaying());
        // Clears the director between the rounds, so the second boot does not start on top of the
        // first round's scene.
        zen::Director::shared().reset();
    }
}

TEST_F(LifecycleTest, BackgroundOnTheMenuOnlyStopsDrawingAndTheMusic) {
    prepareRecord({});
    bootToMenu();
    // The menu registers no current layer, so there is no game to pause. That is why no
    // interstitial is expected and why the music comes back on return.
    EXPECT_EQ(TextureManager::shared()->getCurLayer(), nullptr);
    background();
    EXPECT_FALSE(zen::Director::shared().isAnimating());
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_FALSE(interstitialShown());
    EXPECT_EQ(sceneLayerType(), "MenuView");
    foreground();
    EXPECT_TRUE(zen::Director::shared().isAnimating());
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
}

// `takenDown` says whether coming back to `scene` must hide the waiting screen.
struct WaitingCase {
    const char* scene;
    bool takenDown;
};

// googletest picks this overload up by argument lookup and prints the case by name in failure
// messages instead of dumping its bytes.
void PrintTo(const WaitingCase& c, std::ostream* out) {
    *out << c.scene;
}

class WaitingScreenTest : public LifecycleTest, public ::testing::WithParamInterface<WaitingCase> {};

// The waiting screen is put up by hand and checked before the round trip; otherwise the scenes
// that take it down would pass without it ever having been shown.
TEST_P(WaitingScreenTest, ForegroundTakesTheWaitingScreenDownWhereAGameSelectorOrShopRuns) {
    boot();
    ASSERT_TRUE(startAt(GetParam().scene));
    Waiting::sharedDiag()->show();
    runFrames(1);
    ASSERT_TRUE(Waiting::sharedDiag()->isShown());
    background();
    foreground();
    EXPECT_EQ(Waiting::sharedDiag()->isShown(), !GetParam().takenDown);
}

// The scene string doubles as the test name suffix, so it must stay unique in the list and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, WaitingScreenTest,
                         ::testing::Values(WaitingCase{"selector", true}, WaitingCase{"shop", true},
                                           WaitingCase{"menu", false}, WaitingCase{"review", false}),
                         [](const ::testing::TestParamInfo<WaitingCase>& info) { return info.param.scene; });

struct ScreenCase {
    const char* name;
    zen::Size frame;
    int memory;  // megabytes
    bool hd;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class ResourceChoiceTest : public SceneTest, public ::testing::WithParamInterface<ScreenCase> {
  public:
    // The parameter is already set when googletest constructs the fixture, so the screen and
    // memory are in place before the body boots the app.
    ResourceChoiceTest() {
        frameSize = GetParam().frame;
        memoryMegabytes = GetParam().memory;
    }
};

TEST_P(ResourceChoiceTest, TallScreensWithEnoughMemoryGetTheDoubleSizedPictures) {
    bootToMenu();
    EXPECT_EQ(zen::FileLocator::shared().getSearchDirectory(), GetParam().hd ? "hd" : "");
    EXPECT_FLOAT_EQ(zen::Director::shared().getContentScaleFactor(), GetParam().hd ? 2 : 1);
    // The layout space is the same for both picture sets; only the content scale differs.
    EXPECT_EQ(zen::ScreenView::shared().getDesignResolution(), zen::Size(480, 320));
    EXPECT_FLOAT_EQ(zen::Director::shared().getAnimationInterval(), 0.02f);
    zen::Sprite* background = findAll<zen::Sprite>().at(0);
    ASSERT_NE(background->getTexture(), nullptr);
    // A double-sized picture has twice the pixels and a point scale of 2, which cancel out: 960 by
    // 640 pixels still measure 480 by 320 points.
    EXPECT_FLOAT_EQ(background->getTexture()->getPointScale(), GetParam().hd ? 2 : 1);
    EXPECT_EQ(background->getContentSize(), zen::Size(480, 320));
}

// The first row shows that plenty of memory does not help a small screen. The last two pin the
// memory limit on a tall one: 310 MB still gets the normal set, 311 MB the double one.
INSTANTIATE_TEST_SUITE_P(Screens, ResourceChoiceTest,
                         ::testing::Values(ScreenCase{"Small", {480, 320}, 1024, false},
                                           ScreenCase{"TallWith512MB", {800, 480}, 512, true},
                                           ScreenCase{"TallWith310MB", {800, 480}, 310, false},
                                           ScreenCase{"TallWith311MB", {800, 480}, 311, true}),
                         CaseName());

struct StartCase {
    const char* name;
    const char* layer;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class StartAtTest : public SceneTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartAtTest, GoesStraightToTheNamedSceneAfterTheLoading) {
    boot();
    ASSERT_TRUE(startAt(GetParam().name));
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_EQ(sceneLayerType(), GetParam().layer);
    EXPECT_TRUE(zen::FrameCache::shared().isSheetLoaded("game/ui3.plist"));
    EXPECT_FALSE(loadingShown());
    // A hundred more frames show that nothing left over from the loading moves the app on to
    // another scene.
    runSeconds(2);
    EXPECT_EQ(sceneLayerType(), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StartAtTest,
                         ::testing::Values(StartCase{"menu", "MenuView"},
                                           StartCase{"selector", "GameSelector"},
                                           StartCase{"shop", "ShopView"}, StartCase{"more", "MoreGame"},
                                           StartCase{"review", "ReviewView"}, StartCase{"game1", "GameView"}),
                         CaseName());

TEST_F(LifecycleTest, AnUnknownStartNameListsTheKnownOnes) {
    boot();
    ::testing::internal::CaptureStderr();
    // Only this call runs under the capture, so the text holds just what the refused start
    // printed.
    EXPECT_FALSE(startAt("nowhere"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> names = SceneDirectory::names();
    EXPECT_GE(names.size(), 6u);
    // The leading space ties a match to the start of a word, so a name that merely ends another
    // word does not count.
    for (const std::string& name : names) EXPECT_NE(said.find(" " + name), std::string::npos) << name;
    // These two are spelled out so that the check does not rest on the directory's own list alone.
    for (const char* name : {"menu", "game1"})
        EXPECT_NE(said.find(std::string(" ") + name), std::string::npos);
    EXPECT_NE(said.find("nowhere"), std::string::npos);
}

// Runs the real binary through the shell. `WIFEXITED` comes first because the exit status means
// something only when the process ended normally rather than by a signal.
TEST(StartCommandLine, AnUnknownStartNameExitsWithStatusTwo) {
    const std::string command =
        std::string(ZORVANT_BINARY) + " --headless --frames 3 --start nowhere 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The counterpart with a known name: the frame limit makes the program end by itself, and it must
// then report 0.
TEST(StartCommandLine, AKnownStartNameRuns) {
    const std::string command =
        std::string(ZORVANT_BINARY) + " --headless --frames 3 --start shop 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SelectorGames, GameOneIsStartableFromTheSelector) {
    // Compares the selector with the scene directory rather than with a fixed answer, so the two
    // must agree on game 1. The ids just outside the table, 0 and one past its last row, must have
    // no scene.
    EXPECT_EQ(GameSelector::hasGameScene(1), SceneDirectory::has("game1"));
    EXPECT_FALSE(GameSelector::hasGameScene(0));
    EXPECT_FALSE(GameSelector::hasGameScene(gameTable().back().id + 1));
}

}  // namespace
