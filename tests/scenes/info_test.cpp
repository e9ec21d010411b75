// The two information screens end to end: their texts, the store page, and the badge timers they
// restart only when due.
#include <gtest/gtest.h>

#include <string>

#include "AppShell.h"
#include "HostPartStandIn.h"
#include "common/Button.h"
#include "common/Utils.h"
#include "engine/zen.h"
#include "scenes/scene_test.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

namespace {

// Minutes after which a reminder is due again.
constexpr int kReminderMinutes = 10080;

class InfoTest : public SceneTest {
  protected:
    // The edits are written before boot(), so the game starts with them as its saved state. It
    // does not settle, so a test that needs a quiet screen must run frames itself.
    void enter(const std::string& screen, std::initializer_list<RecordEdit> edits = {}) {
        prepareRecord(edits);
        boot();
        ASSERT_TRUE(startAt(screen));
    }
    // Takes the first label found as the screen's message. With no label at(0) throws, which fails
    // the test instead of reading past the end.
    zen::Label* text() const { return findAll<zen::Label>().at(0); }
    // Badges are recognised by their picture alone, so the count does not tell which button
    // carries one. The tests arrange the due times so that the number is enough.
    int badges() const {
        int count = 0;
        for (zen::Sprite* sprite : findAll<zen::Sprite>())
            if (sprite->getFrameName() == "msg_01.png") ++count;
        return count;
    }
    // Call this right after the tap, while the cross fade is still the running scene; settle() at
    // the end finishes it. A failed ASSERT leaves only this helper, and the calling test goes on.
    void expectBackToTheMenu() {
        auto* fade = dynamic_cast<zen::CrossFadeTransition*>(runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
        EXPECT_EQ(sceneLayerType(), "MenuView");
        settle();
    }
};

TEST_F(InfoTest, MoreGamesShowsTheMessageAndABackButton) {
    enter("more");
    EXPECT_EQ(sceneLayerType(), "MoreGame");
    EXPECT_EQ(text()->getString(), Lang::r_l_more_game);
    EXPECT_EQ(text()->getFontSize(), 14);
    EXPECT_EQ(text()->getFontFile(), "fonts/hylxtj.ttf");
    EXPECT_EQ(text()->getDimensions(), zen::Size(360, 320));
    EXPECT_EQ(text()->getPosition(), zen::Vec2(240, 160));
}

TEST_F(InfoTest, LeavingMoreGamesRestartsItsReminderWhenDue) {
    enter("more", {records::moreTimeDue(true)});
    ASSERT_TRUE(store().isShouldMoreTime());
    tap(40, 44);
    expectBackToTheMenu();
    EXPECT_FALSE(store().isShouldMoreTime());
    // The saved time is the host clock's present value, so the next reminder is counted from this
    // visit.
    EXPECT_EQ(savedGameInfo()["lastMoreTime"].asInt(), host().getSystemTime());
    // The menu built after it shows only the review badge.
    EXPECT_EQ(badges(), 1);
}

TEST_F(InfoTest, LeavingMoreGamesWhenNotDueSavesNothing) {
    enter("more", {records::moreTimeDue(false)});
    // The whole stored text is compared, so a change to any saved value would show, not only one
    // to the reminder's time.
    const std::string before = storedData();
    tap(40, 44);
    expectBackToTheMenu();
    EXPECT_EQ(storedData(), before);
}

// The record makes the review reminder not due and leaving the screen restarts the other, hence 0
// badges. The clock then moves on by 10080 minutes, which makes both due, hence 2.
TEST_F(InfoTest, TheMoreGamesBadgeComesBackWhenDueAgain) {
    enter("more", {records::reviewTimeDue(false)});
    tap(40, 44);
    expectBackToTheMenu();
    EXPECT_EQ(badges(), 0);
    // A week of the host part's clock later the next menu marks both buttons again (the way back
    // from the review screen restarts nothing).
    host().setSystemTimeOverride(host().getSystemTime() + kReminderMinutes);
    // A menu already on screen is not expected to change, so the test goes to the review screen
    // and back to have a new one built.
    tap(446, 59);
    settle();
    tap(40, 44);
    settle();
    EXPECT_EQ(badges(), 2);
}

struct ReviewCase {
    bool chinese;
    const char* button;
};

void PrintTo(const ReviewCase& c, std::ostream* out) {
    *out << (c.chinese ? "zh" : "en");
}

class ReviewScreenTest : public InfoTest, public ::testing::WithParamInterface<ReviewCase> {
  public:
    ReviewScreenTest() { chinese = GetParam().chinese; }
};

TEST_P(ReviewScreenTest, ShowsTheRequestAndTheStoreButtonOfTheLanguage) {
    enter("review");
    EXPECT_EQ(sceneLayerType(), "ReviewView");
    EXPECT_EQ(text()->getString(), Lang::r_l_menu_review_desp);
    EXPECT_EQ(text()->getFontSize(), 16);
    // The product is taken in int and then divided as float, giving 213.33; dividing by a plain 3
    // would give 213 and no longer match.
    EXPECT_EQ(text()->getDimensions(), zen::Size(320, 320 * 2 / 3.0f));
    EXPECT_EQ(text()->getPosition(), zen::Vec2(240, 190));
    // The store button is found by its place, since the screen has a back button too. Without a
    // match this stays null and the ASSERT stops the test before it is used.
    Button* review = nullptr;
    for (Button* button : findAll<Button>())
        if (button->getPosition() == zen::Vec2(240, 105)) review = button;
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->getFrameName(), GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReviewScreenTest,
                         ::testing::Values(ReviewCase{false, "btn_to_review_01_en.png"},
                                           ReviewCase{true, "btn_to_review_01.png"}),
                         [](const ::testing::TestParamInfo<ReviewCase>& info) {
                             return info.param.chinese ? "zh" : "en";
                         });

TEST_F(InfoTest, TheReviewButtonOpensTheStoreAndRestartsTheReminderWhenDue) {
    enter("review", {records::reviewTimeDue(true)});
    tap(240, 105);
    EXPECT_EQ(storeOpens(), 1);
    EXPECT_FALSE(store().isShouldReviewTime());
    EXPECT_EQ(savedGameInfo()["lastReviewTime"].asInt(), host().getSystemTime());
    // Taken after the first press has saved its new time, so that the second press can be compared
    // with it.
    const std::string afterFirst = storedData();
    // The screen stays; each press opens the store page again, and only the first was due.
    tap(240, 105);
    EXPECT_EQ(storeOpens(), 2);
    EXPECT_EQ(storedData(), afterFirst);
    EXPECT_EQ(sceneLayerType(), "ReviewView");
    // Opening the store must not start a change of scene either.
    EXPECT_FALSE(zen::Director::shared().isInTransition());
}

// The store page opens whether or not the reminder is due; only the saving depends on it.
TEST_F(InfoTest, TheReviewButtonWhenNotDueChangesNothingSaved) {
    enter("review", {records::reviewTimeDue(false)});
    const std::string before = storedData();
    tap(240, 105);
    EXPECT_EQ(storeOpens(), 1);
    EXPECT_EQ(storedData(), before);
}

// The record rules out the other badge. The review reminder is due by default, and it is the press
// on the store button that clears it: going straight back would leave 1 badge.
TEST_F(InfoTest, BackFromReviewReturnsToTheMenuWithoutTheReviewBadge) {
    enter("review", {records::moreTimeDue(false)});
    tap(240, 105);
    tap(40, 44);
    expectBackToTheMenu();
    EXPECT_EQ(badges(), 0);
}

// The parameter is the name the screen is started by.
class InfoBackKeyTest : public InfoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InfoBackKeyTest, BackKeyAsksTheExitQuestion) {
    enter(GetParam());
    back();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_exit);
    EXPECT_TRUE(interstitialShown());
}

INSTANTIATE_TEST_SUITE_P(Screens, InfoBackKeyTest, ::testing::Values("more", "review"));

}  // namespace
