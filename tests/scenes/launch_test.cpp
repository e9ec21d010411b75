// The launch scene end to end: the credit, the one-frame loading, the fade via white to the menu.
#include <gtest/gtest.h>

#include "common/Singleton.h"
#include "engine/zen.h"
#include "support/game_harness.h"
#include "view/ConfirmDiag.h"
#include "view/LauchView.h"
#include "view/MenuView.h"
#include "view/data/GameInfo.h"

namespace {

// The credit fades in for 0.2 s and waits 0.2 s: the loading runs in the 20th frame.
constexpr int kLoadingFrame = 20;
// The fade via white lasts 1.2 s after the frame that started it.
constexpr int kFadeFrames = 60;

// The sprite sheets that must all be in the frame cache once the loading frame has run.
const char* const kSheets[] = {
    "game/gcommon.plist", "game/ui.plist",      "game/level1.plist",
    "game/level12.plist", "game/level13.plist", "game/level3.plist",
    "game/level32.plist", "game/ui2.plist",     "game/ui3.plist",
};

class LaunchTest : public GameHarness {};

// Looks only at the direct children of the scene's first child, the layer. The scene must have a
// child, since front() is undefined on an empty list; null means the layer has no label.
zen::Label* creditLabel(zen::Scene* scene) {
    for (zen::Node* child : scene->getChildren().front()->getChildren())
        if (auto* label = dynamic_cast<zen::Label*>(child)) return label;
    return nullptr;
}

TEST_F(LaunchTest, CreditFadesInThenWaitsBeforeLoading) {
    boot();
    ASSERT_EQ(sceneLayerType(), "LauchView");
    zen::Label* credit = creditLabel(runningScene());
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->getString(), "Quillmore Studio");
    EXPECT_EQ(credit->getFontSize(), 24);
    EXPECT_EQ(credit->getFontFile(), "fonts/hylxtj.ttf");
    EXPECT_EQ(credit->getPosition(), zen::Vec2(240, 160));
    EXPECT_EQ(credit->getOpacity(), 0);

    // Five frames are half of the 0.2 s fade at 0.02 s a frame, so the opacity must lie strictly
    // between its ends; five more complete it.
    runFrames(5);
    EXPECT_GT(credit->getOpacity(), 0);
    EXPECT_LT(credit->getOpacity(), 255);
    runFrames(5);
    EXPECT_EQ(credit->getOpacity(), 255);

    // Ten frames have run, and 20 - 11 = 9 more make 19: the last frame before the loading. The
    // loading sign must already be drawn then, because the work blocks the whole next frame.
    runFrames(kLoadingFrame - 11);
    EXPECT_TRUE(loadingShown());
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_FALSE(zen::FrameCache::shared().isSheetLoaded("game/level1.plist"));
    runFrames(1);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(zen::Director::shared().isInTransition());
}

// All checks follow the 20th frame with no further frame run, so anything loaded later would fail
// here.
TEST_F(LaunchTest, LoadsEverythingInOneFrame) {
    boot();
    runFrames(kLoadingFrame);
    for (const char* sheet : kSheets) EXPECT_TRUE(zen::FrameCache::shared().isSheetLoaded(sheet)) << sheet;
    // The loading also creates the saved record on a first start, so both the flag and the record
    // must be in the store.
    EXPECT_TRUE(zen::KeyValueStore::shared().getBool("isExists"));
    EXPECT_FALSE(savedRecord().isNull());
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
    for (const char* picture : {"game/selector_bg.png", "game/shop_bg.png"})
        EXPECT_NE(zen::TextureCache::shared().find(picture), nullptr) << picture;
    // This fixture does not ask for Chinese, so only the English menu picture may be in memory.
    EXPECT_NE(zen::TextureCache::shared().find("game/menu_bg_en.png"), nullptr);
    EXPECT_EQ(zen::TextureCache::shared().find("game/menu_bg.png"), nullptr);
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(LaunchTest, FadesThroughWhiteToTheMenu) {
    boot();
    runFrames(kLoadingFrame);
    // During the fade the transition itself is the running scene, while sceneLayerType() and
    // find() already give the menu that is coming in.
    auto* fade = dynamic_cast<zen::FadeColorTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.2f);
    EXPECT_EQ(sceneLayerType(), "MenuView");
    auto* menu = find<MenuView>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isReady());

    // The fade is held to its exact length: after 59 frames it still runs, with the menu not ready
    // and the banner hidden, and the 60th frame changes all three.
    runFrames(kFadeFrames - 1);
    EXPECT_TRUE(zen::Director::shared().isInTransition());
    EXPECT_FALSE(menu->isReady());
    EXPECT_EQ(banner(), "hidden");
    runFrames(1);
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_TRUE(menu->isReady());
    EXPECT_EQ(banner(), "top-center");
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(LaunchTest, BackKeyDoesNothingDuringCreditLoadingAndFade) {
    boot();
    // The frames are 1, 19, 21 and 79: in the credit, just before and after the loading, and just
    // before the fade ends. Keep them ascending, as the loop can only run forward. Each check
    // comes one frame after its press, so the press at 19 is followed by the loading frame itself.
    for (int frame : {1, kLoadingFrame - 1, kLoadingFrame + 1, kLoadingFrame + kFadeFrames - 1}) {
        while (static_cast<int>(zen::Director::shared().getFrameCount()) < frame) runFrames(1);
        back();
        runFrames(1);
        EXPECT_FALSE(ConfirmDiag::sharedDiag()->isShown()) << "frame " << frame;
        EXPECT_FALSE(interstitialShown()) << "frame " << frame;
    }
    // The ignored presses must not keep the launch from reaching the menu.
    settle();
    EXPECT_EQ(sceneLayerType(), "MenuView");
}

class LaunchLanguageTest : public GameHarness, public ::testing::WithParamInterface<bool> {
  public:
    // Chosen before the test boots, as the loading picks its picture by language.
    LaunchLanguageTest() { chinese = GetParam(); }
};

// Checks that the loading and the menu agree on the language: the right picture is in the cache,
// the other was never loaded, and the menu draws the one that was preloaded.
TEST_P(LaunchLanguageTest, PreloadsTheMenuPictureOfTheLanguageThatTheMenuShows) {
    const char* picture = GetParam() ? "game/menu_bg.png" : "game/menu_bg_en.png";
    const char* other = GetParam() ? "game/menu_bg_en.png" : "game/menu_bg.png";
    bootToMenu();
    EXPECT_EQ(Singleton<GameInfo>::instance()->isZH(), GetParam());
    EXPECT_NE(zen::TextureCache::shared().find(picture), nullptr);
    EXPECT_EQ(zen::TextureCache::shared().find(other), nullptr);
    const std::vector<zen::Sprite*> sprites = nodesOfType<zen::Sprite>();
    // Guards front() below, which is undefined on an empty vector. The first sprite found is taken
    // as the menu's background.
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites.front()->getFileName(), picture);
    EXPECT_TRUE(missingAssets().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, LaunchLanguageTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "zh" : "en"; });

}  // namespace
