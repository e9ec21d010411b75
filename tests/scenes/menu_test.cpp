// The main menu end to end: layout, badges, the banner, the buttons' cross-fades and the back key.
#include <gtest/gtest.h>

#include <string>

#include "common/Button.h"
#include "engine/label.h"
#include "engine/zen.h"
#include "support/case_names.h"
#include "support/game_harness.h"
#include "view/ConfirmDiag.h"
#include "view/MenuView.h"
#include "view/data/Lang.h"

namespace {

// Finds menu nodes by the picture frame they show, since the tests hold no pointers to them. It
// builds on the harness directly, so tests that care about missing assets check for them in their
// own bodies.
class MenuTest : public GameHarness {
  protected:
    // Sprites showing a frame, in drawing order.
    std::vector<zen::Sprite*> spritesWithFrame(const std::string& frame) {
        std::vector<zen::Sprite*> found;
        for (zen::Sprite* sprite : nodesOfType<zen::Sprite>())
            if (sprite->getFrameName() == frame) found.push_back(sprite);
        return found;
    }
    // Returns the first button showing the frame, or null when there is none.
    Button* button(const std::string& frame) {
        for (Button* each : nodesOfType<Button>())
            if (each->getFrameName() == frame) return each;
        return nullptr;
    }
};

TEST_F(MenuTest, LaysOutItsButtonsAndTheVersion) {
    bootToMenu();
    struct Expected {
        const char* frame;
        zen::Vec2 position;
    };
    // Positions are in the 480 by 320 design space; the button cases further down tap these same
    // points.
    for (const Expected& expected :
         {Expected{"menu/start_01.png", {267, 43}}, Expected{"menu/shop_01.png", {42, 59}},
          Expected{"btn_review_01.png", {446, 59}}, Expected{"btn_more_01.png", {446, 132}}}) {
        Button* each = button(expected.frame);
        ASSERT_NE(each, nullptr) << expected.frame;
        EXPECT_EQ(each->getPosition(), expected.position) << expected.frame;
    }
    zen::Label* version = nodesOfType<zen::Label>().at(0);
    EXPECT_EQ(version->getString(), "1.1.6");
    EXPECT_EQ(version->getFontSize(), 16);
    const zen::Size size = version->getContentSize();
    EXPECT_GT(size.width, 0);
    // The label is placed by its centre, so half its width plus a margin of 10 keeps its right
    // edge at 470. With a width of 40 the centre is at 450.
    EXPECT_FLOAT_EQ(version->getPositionX(), 480 - size.width / 2 - 10);
    // The same reckoning upwards: the bottom edge stays 5 points above the screen's, whatever the
    // font's height.
    EXPECT_FLOAT_EQ(version->getPositionY(), size.height / 2 + 5);
    EXPECT_TRUE(missingAssets().empty());
}

// Each flag stands for one reminder, and each due reminder must give exactly one badge.
struct BadgeCase {
    const char* name;
    bool reviewDue;
    bool moreDue;
};

void PrintTo(const BadgeCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuBadgeTest : public MenuTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(MenuBadgeTest, PulsingBadgesMarkTheDueReminders) {
    const BadgeCase badges = GetParam();
    prepareRecord({records::reviewTimeDue(badges.reviewDue), records::moreTimeDue(badges.moreDue)});
    boot();
    // Straight in, so the pulse starts with the frame after the menu's entry.
    ASSERT_TRUE(startAt("menu"));
    const std::vector<zen::Sprite*> found = spritesWithFrame("msg_01.png");
    // The two flags add up as 0 or 1, which gives the expected count of 0, 1 or 2.
    ASSERT_EQ(found.size(), static_cast<size_t>(badges.reviewDue + badges.moreDue));
    Button* review = button("btn_review_01.png");
    Button* more = button("btn_more_01.png");
    const zen::Size reviewSize = review->getContentSize(), moreSize = more->getContentSize();
    // Walks the badges in drawing order, review before more. It moves on only past a badge that is
    // due, so with only the second one due that badge is at index 0.
    size_t next = 0;
    if (badges.reviewDue) {
        // A quarter of the button's size from its centre puts the badge halfway to the upper right
        // corner, less a small nudge. A button 80 wide gives x = 446 + 20 - 3 = 463.
        EXPECT_EQ(found[next++]->getPosition(),
                  zen::Vec2(446 + reviewSize.width / 4 - 3, 59 + reviewSize.height / 4));
    }
    if (badges.moreDue) {
        EXPECT_EQ(found[next++]->getPosition(),
                  zen::Vec2(446 + moreSize.width / 4 - 5, 132 + moreSize.height / 4 + 5));
    }
    // 0.3 s down to 0.9 and opacity 229, then 0.4 s back to 1.0 and 255, for ever.
    for (int cycle = 0; cycle < 2; ++cycle) {
        runSeconds(0.3f);
        for (zen::Sprite* badge : found) {
            EXPECT_NEAR(badge->getScale(), 0.9f, 1e-4);
            EXPECT_EQ(badge->getOpacity(), 229);
        }
        runSeconds(0.4f);
        for (zen::Sprite* badge : found) {
            EXPECT_NEAR(badge->getScale(), 1.0f, 1e-4);
            EXPECT_EQ(badge->getOpacity(), 255);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reminders, MenuBadgeTest,
                         ::testing::Values(BadgeCase{"both", true, true}, BadgeCase{"review", true, false},
                                           BadgeCase{"more", false, true}, BadgeCase{"none", false, false}),
                         CaseName());

struct LeaveCase {
    const char* name;
    // The point to tap, which is the button's centre as laid out above.
    zen::Vec2 at;
    const char* scene;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuLeaveTest : public MenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MenuLeaveTest, EachButtonLeavesThroughACrossFadeOfAThirdOfASecond) {
    bootToMenu();
    tap(GetParam().at.x, GetParam().at.y);
    // While the fade runs, the transition itself is the running scene, yet `sceneLayerType`
    // already names the scene coming in.
    auto* fade = dynamic_cast<zen::CrossFadeTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    EXPECT_EQ(sceneLayerType(), GetParam().scene);
    // At 0.02 s a frame the 0.3 s fade takes 15 frames: after 14 it is still running and the next
    // one ends it.
    runFrames(14);
    EXPECT_TRUE(zen::Director::shared().isInTransition());
    runFrames(1);
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_EQ(sceneLayerType(), GetParam().scene);
    EXPECT_TRUE(missingAssets().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuLeaveTest,
                         ::testing::Values(LeaveCase{"start", {267, 43}, "GameSelector"},
                                           LeaveCase{"shop", {42, 59}, "ShopView"},
                                           LeaveCase{"review", {446, 59}, "ReviewView"},
                                           LeaveCase{"more", {446, 132}, "MoreGame"}),
                         CaseName());

// The 0.3 s give the dialog time to come up. The press only asks: the interstitial appears with
// the question, and the app is not told to end.
TEST_F(MenuTest, BackAsksTheExitQuestionOnceReady) {
    bootToMenu();
    back();
    runSeconds(0.3f);
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    EXPECT_TRUE(diag->isShown());
    EXPECT_EQ(diag->getTextLabel()->getString(), Lang::r_l_exit);
    EXPECT_TRUE(interstitialShown());
    EXPECT_FALSE(zen::Director::shared().isEndRequested());
}

TEST_F(MenuTest, SecondBackPressClosesTheQuestion) {
    bootToMenu();
    back();
    runSeconds(0.3f);
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    ASSERT_TRUE(diag->isShown());
    // With the question up, the same key acts on the dialog instead of on the menu, so it closes
    // the question and does not answer it.
    back();
    runSeconds(0.3f);
    EXPECT_FALSE(diag->isShown());
    EXPECT_FALSE(zen::Director::shared().isEndRequested());
    // The next press asks again, and confirming it ends the app.
    back();
    runSeconds(0.3f);
    ASSERT_TRUE(diag->isShown());
    // `onBtnRetry` is the confirming button here: it requests the end and takes the interstitial
    // away.
    diag->onBtnRetry(nullptr);
    EXPECT_TRUE(zen::Director::shared().isEndRequested());
    EXPECT_FALSE(interstitialShown());
}

TEST_F(MenuTest, CancellingTheQuestionLeavesTheMenuAsItWas) {
    bootToMenu();
    back();
    runSeconds(0.3f);
    // `onBtnExit` is the dialog's own close button, not a wish to leave the game, so no end may be
    // requested.
    ConfirmDiag::sharedDiag()->onBtnExit(nullptr);
    runSeconds(0.3f);
    EXPECT_FALSE(ConfirmDiag::sharedDiag()->isShown());
    EXPECT_FALSE(zen::Director::shared().isEndRequested());
    EXPECT_EQ(sceneLayerType(), "MenuView");
}

}  // namespace
