// The game selector end to end: tiles, paging by touch, tap versus swipe, arrows, and the entry
// notices with the one-shot flags they clear and save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell.h"
#include "TextureManager.h"
#include "common/Button.h"
#include "engine/host/host_hooks.h"
#include "engine/zen.h"
#include "scenes/scene_test.h"
#include "support/case_names.h"
#include "view/CheckPoint.h"
#include "view/GameSelector.h"
#include "view/SelectorPage.h"
#include "view/ShopView.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

namespace {

// Drives the selector scene through simulated touches, keys and counted frames, then reads the
// result from the live node tree, the in-memory store and the saved record. A test prepares a
// record and boots through enter(), acts with tap, drag or back, and runs frames before looking,
// because page turns, fades and notices take time. Timing checks look one frame before an event
// and again on it, so they depend on the harness's fixed frame length. Notices share one dialog
// with the exit question, so their tests also check which text holds it and which saved flags are
// still set.
constexpr float kW = 480;
// Frames from the entry frame until a notice timed at 0.06 s, 0.1 s or 0.15 s is on screen: the
// task fires on the first frame its time is reached and its call runs on the next frame.
constexpr int kAddNoticeFrames = 4;
// 0.1 s is 5 frames of 0.02 s, plus the one in which the call runs. The frame length follows from
// the page turn below, where 0.6 s takes 30 frames.
constexpr int kReviewFrames = 6;
// 0.15 s is 7.5 frames, so the time is first reached on frame 8 and the call runs on frame 9.
constexpr int kPassHintFrames = 9;

// A point on the background, away from every tile, button and arrow.
const zen::Vec2 kEmpty(240, 170);
// Tile 1's centre on page 1, tile 2's.
const zen::Vec2 kTile1(96, 245);
// Locked on a fresh record; winning game 1 opens it.
const zen::Vec2 kTile2(219, 245);

// Node lookups go through the live scene on each call, so a pointer from tile() or arrow() must
// not be kept across a scene change.
class SelectorTest : public SceneTest {
  protected:
    // The edits shape the record before boot, while afterLoading is handed on to startAt; tests
    // use it for the last game played. A failed ASSERT here leaves only this helper, so the
    // calling test still runs on.
    void enter(std::initializer_list<RecordEdit> edits = {}, const RecordEdit& afterLoading = nullptr) {
        prepareRecord(edits);
        boot();
        ASSERT_TRUE(startAt("selector", afterLoading));
        ASSERT_EQ(sceneLayerType(), "GameSelector");
    }
    GameSelector* selector() const { return find<GameSelector>(); }
    // Gives null for an id without a tile. Callers dereference the result directly, so they must
    // pass an id from 1 to 12.
    CheckPoint* tile(int id) const {
        for (CheckPoint* each : findAll<CheckPoint>())
            if (each->getCheckPointId() == id) return each;
        return nullptr;
    }
    // The index counts from 0 while getCurrentPage() counts from 1. Page 1 at rest gives 0 and
    // 480, page 2 gives -480 and 0.
    float pageX(int index) const { return findAll<SelectorPage>().at(index)->getPositionX(); }
    // Tag 12 is the arrow leading on to page 2, tag 13 the one leading back to page 1.
    zen::Node* arrow(int tag) const { return selector()->getChildByTag(tag); }
    // An arrow in the middle of a fade is visible but not yet opaque, so both conditions are
    // needed to call it fully shown.
    bool arrowShown(int tag) const { return arrow(tag)->isVisible() && arrow(tag)->getOpacity() == 255; }
    /// A touch drawn frame by frame from `from` through the points of `path`, lifted at the last one.
    void drag(zen::Vec2 from, std::initializer_list<zen::Vec2> path) {
        // Each step gets a frame of its own, so the scene handles the points one after another. A
        // drag with one path point therefore takes three frames: press, move, lift.
        down(0, from.x, from.y);
        runFrames(1);
        // Keeps the lift at the last point reached; with an empty path the touch is lifted where
        // it began.
        zen::Vec2 last = from;
        for (zen::Vec2 point : path) {
            move(0, point.x, point.y);
            runFrames(1);
            last = point;
        }
        up(0, last.x, last.y);
        runFrames(1);
    }
};

// --- tiles ----------------------------------------------------------------------------------------

TEST_F(SelectorTest, ShowsTwelveTilesOnTwoPagesWithLocksStarsAndScores) {
    // Winning game 1 gives tile 1 its score of 321 and opens tile 2, which is why ids 1 and 2 are
    // expected open below.
    enter({records::won(1, 321)});
    ASSERT_EQ(findAll<CheckPoint>().size(), 12u);
    ASSERT_EQ(findAll<SelectorPage>().size(), 2u);
    EXPECT_EQ(selector()->getPageTotal(), 2);
    EXPECT_EQ(selector()->getCurrentPage(), 1);
    EXPECT_EQ(selector()->getSelectedId(), -1);
    EXPECT_EQ(pageX(0), 0);
    EXPECT_EQ(pageX(1), kW);
    EXPECT_EQ(tile(1)->getPosition(), zen::Vec2(96, 245));
    EXPECT_EQ(tile(3)->getPosition(), zen::Vec2(342, 245));
    EXPECT_EQ(tile(6)->getPosition(), zen::Vec2(395, 100));
    // Tiles are placed relative to their page, so tile 7 has the same coordinates as tile 1. The
    // parent check that follows tells the two apart.
    EXPECT_EQ(tile(7)->getPosition(), zen::Vec2(96, 245));
    EXPECT_EQ(tile(7)->getParent(), findAll<SelectorPage>().at(1));
    for (int id = 1; id <= 12; ++id) {
        SCOPED_TRACE(id);
        // A side game of the table (open at every level, its win opens nothing: the test build's
        // template) is open from the start.
        const GameDef* game = findGameDef(id);
        // Ids past the end of the table have no game, so the null test must come first; such tiles
        // count as ordinary locked ones.
        const bool sideGame = game && game->openAtStart && game->levelSource == LEVEL_GAME &&
                              game->winOpens == WIN_OPENS_NOTHING;
        const bool opened = id <= 2 || sideGame;
        EXPECT_EQ(tile(id)->isOpened(), opened);
        int locks = 0, filledStars = 0, stars = 0;
        std::string picture, score;
        // The tile is judged by its direct children: the label carries the score, and the sprites
        // are told apart by frame name or, for a game with its own tile file, by file name.
        for (zen::Node* child : tile(id)->getChildren()) {
            if (auto* label = dynamic_cast<zen::Label*>(child)) score = label->getString();
            auto* sprite = dynamic_cast<zen::Sprite*>(child);
            if (!sprite) continue;
            const std::string& frame = sprite->getFrameName();
            if (frame == "selector/lock.png") ++locks;
            // A filled star also matches this prefix, so stars counts filled and empty ones
            // together and must come to 5 on each tile.
            if (frame.rfind("selector/star_", 0) == 0) ++stars;
            if (frame == "selector/star_02.png") ++filledStars;
            if (frame.rfind("selector/lv", 0) == 0) picture = frame;
            if (game && game->tileFile && sprite->getFileName() == game->tileFile) picture = game->tileFile;
        }
        EXPECT_EQ(locks, opened ? 0 : 1);
        EXPECT_EQ(stars, 5);
        // Tiles 1 to 5 and side games start with one filled star. Tile 6 has none yet, because its
        // stars follow the stage level.
        EXPECT_EQ(filledStars, id <= 5 || sideGame ? 1 : 0);
        // Its own tile, or the placeholder where the table has no game.
        EXPECT_EQ(picture, game ? (game->tileFile ? game->tileFile : game->tilePicture) : "selector/lv8.png");
        EXPECT_EQ(score, id == 1 ? "321" : "0");
    }
    EXPECT_EQ(TextureManager::shared()->getCurLayer(), selector());
}

// stageLevel is the highest stage level won, 0 for none. level5Score is separate because the tile
// treats a level 5 without a score differently from one with a score.
struct StageCase {
    const char* name;
    int stageLevel;
    int level5Score;
    bool opened;
    int score;
};

// googletest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const StageCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectorStageTileTest : public SelectorTest, public ::testing::WithParamInterface<StageCase> {};

// Tile 6 stands for five stage levels. Its stars equal the stage level, while its score is read
// from one of the five level records.
TEST_P(SelectorStageTileTest, StageTilesShowTheHighestLevelWonSoFar) {
    const StageCase stage = GetParam();
    enter({[stage](GameInfo& info) {
        info.setChristmasPointLevel(stage.stageLevel);
        // Each level's record carries its own score, so the tile shows which one it read.
        for (int level = 1; level <= 4; ++level) info.getCheckPointInfo(level, 6)->score = level * 10;
        info.getCheckPointInfo(5, 6)->score = stage.level5Score;
    }});
    EXPECT_EQ(tile(6)->isOpened(), stage.opened);
    // The score comes from the record below the stage level: level 4 shows 30, from record 3.
    // Level 1 has nothing below it and shows its own 10. Level 5 shows 40 from record 4 until its
    // own record has a score, then that score, 77.
    EXPECT_EQ(tile(6)->getScore(), stage.score);
    EXPECT_EQ(tile(6)->getStarCount(), stage.stageLevel);
}

// Level1 and Level2 both expect 10, since both read record 1; the star count still tells them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Levels, SelectorStageTileTest,
    ::testing::Values(StageCase{"NoneWon", 0, 0, false, 0}, StageCase{"Level1", 1, 0, true, 10},
                      StageCase{"Level2", 2, 0, true, 10}, StageCase{"Level4", 4, 0, true, 30},
                      StageCase{"Level5", 5, 0, true, 40}, StageCase{"Level5Scored", 5, 77, true, 77}),
    CaseName());

// --- paging -----------------------------------------------------------------------------------------

TEST_F(SelectorTest, ASwipeLeftShowsTheSecondPageInSixTenthsOfASecond) {
    enter();
    // The finger travels 100 points left in two steps, well past the 10 that make a swipe, and is
    // lifted over the background.
    drag(zen::Vec2(400, 170), {zen::Vec2(350, 170), zen::Vec2(300, 170)});
    EXPECT_EQ(selector()->getCurrentPage(), 2);
    // The move began in the frame of the lift: 30 frames in all.
    runFrames(28);
    // The lift frame plus 28 makes 29, so the page must still be short of its goal; frame 30 lands
    // it exactly.
    EXPECT_NE(pageX(0), -kW);
    runFrames(1);
    EXPECT_FLOAT_EQ(pageX(0), -kW);
    EXPECT_FLOAT_EQ(pageX(1), 0);
    // The lift must count as a swipe alone and not also start a game.
    EXPECT_FALSE(zen::Director::shared().isInTransition());
}

TEST_F(SelectorTest, ASwipeRightOnTheFirstPageSpringsBack) {
    enter();
    // There is no page before the first, so these 60 points only pull it out of place.
    drag(zen::Vec2(200, 170), {zen::Vec2(230, 170), zen::Vec2(260, 170)});
    EXPECT_EQ(selector()->getCurrentPage(), 1);
    // One frame after the lift the page is still displaced, which shows that it glides back rather
    // than jumping.
    EXPECT_GT(pageX(0), 0);
    runSeconds(0.3f);
    EXPECT_FLOAT_EQ(pageX(0), 0);
    EXPECT_FLOAT_EQ(pageX(1), kW);
}

// dx is the finger's horizontal travel, negative to the left; page is the page expected after the
// lift.
struct DistanceCase {
    const char* name;
    float dx;
    int page;
};

void PrintTo(const DistanceCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectorDistanceTest : public SelectorTest, public ::testing::WithParamInterface<DistanceCase> {};

// The limit is inclusive: 9.9 points left stays on page 1 and exactly 10 turns to page 2. Moves to
// the right stay on page 1 whatever their length, as nothing lies before it.
TEST_P(SelectorDistanceTest, UnderTenPointsHorizontallyIsATap) {
    enter();
    drag(kEmpty, {zen::Vec2(kEmpty.x + GetParam().dx, kEmpty.y)});
    EXPECT_EQ(selector()->getCurrentPage(), GetParam().page);
    // Longer than the 0.6 s turn, so the page has come to rest in either case.
    runSeconds(0.7f);
    EXPECT_FLOAT_EQ(pageX(0), GetParam().page == 1 ? 0 : -kW);
}

INSTANTIATE_TEST_SUITE_P(Distances, SelectorDistanceTest,
                         ::testing::Values(DistanceCase{"Left9_9", -9.9f, 1}, DistanceCase{"Left10", -10, 2},
                                           DistanceCase{"Left10_5", -10.5f, 2},
                                           DistanceCase{"Right9_9", 9.9f, 1}, DistanceCase{"Right10", 10, 1},
                                           DistanceCase{"Left60", -60, 2}),
                         CaseName());

TEST_F(SelectorTest, DraggingPastTheFirstPageMovesAtATenthOfTheFingersSpeed) {
    enter();
    down(0, kEmpty.x, kEmpty.y);
    runFrames(1);
    // Five steps of 10 points right. The first counts in full and the other four at a tenth: 10 +
    // 4 * 1 = 14.
    for (int i = 1; i <= 5; ++i) {
        move(0, kEmpty.x + 10 * i, kEmpty.y);
        runFrames(1);
    }
    // The first step starts at the rest position and goes at full speed; the rest beyond it.
    EXPECT_FLOAT_EQ(pageX(0), 14);
    // Both pages move together, keeping exactly one page width between them.
    EXPECT_FLOAT_EQ(pageX(1), kW + 14);
    // Four steps of 20 points left, 80 in all. They count in full even while the page is still 14
    // points past its rest position.
    for (int i = 1; i <= 4; ++i) {
        move(0, kEmpty.x + 50 - 20 * i, kEmpty.y);
        runFrames(1);
    }
    // Back towards the second page the finger's speed is kept.
    EXPECT_FLOAT_EQ(pageX(0), 14 - 80);
}

TEST_F(SelectorTest, DraggingPastTheLastPageMovesAtATenthOfTheFingersSpeed) {
    enter();
    drag(zen::Vec2(400, 170), {zen::Vec2(300, 170)});
    // The drag already ran one frame of the turn, so these 30 frames finish it. The sums below
    // need page 2 exactly at rest.
    runSeconds(0.6f);
    ASSERT_FLOAT_EQ(pageX(0), -kW);
    down(0, kEmpty.x, kEmpty.y);
    runFrames(1);
    for (int i = 1; i <= 3; ++i) {
        move(0, kEmpty.x - 10 * i, kEmpty.y);
        runFrames(1);
    }
    // Leftwards there is no further page: the first 10 points count in full, the next two steps
    // give 1 point each, 12 in all.
    EXPECT_FLOAT_EQ(pageX(0), -kW - 10 - 1 - 1);
    // Right, back towards the first page, goes at full speed.
    move(0, kEmpty.x, kEmpty.y);
    runFrames(1);
    // One move of 30 points right brings the finger back to its start, but the page ends at -462,
    // not -480, because the outward steps were damped.
    EXPECT_FLOAT_EQ(pageX(0), -kW - 12 + 30);
}

TEST_F(SelectorTest, ArrowsFadeOutOnTouchAndTheOneLeadingOnComesBack) {
    enter();
    // On entry the arrow needs this long to become fully opaque, so the fade starts from a known
    // state.
    runSeconds(0.8f);
    EXPECT_TRUE(arrowShown(12));
    EXPECT_FALSE(arrow(13)->isVisible());
    down(0, kEmpty.x, kEmpty.y);
    // These two checks bracket a fade-out of about 0.3 s: at 0.28 s the arrow is still fading, at
    // 0.32 s it is gone.
    runSeconds(0.28f);
    EXPECT_TRUE(arrow(12)->isVisible());
    EXPECT_LT(arrow(12)->getOpacity(), 255);
    runSeconds(0.04f);
    EXPECT_FALSE(arrow(12)->isVisible());
    up(0, kEmpty.x, kEmpty.y);
    // After the lift the arrow stays away for about half a second: hidden at 0.48 s, back at 0.52
    // s. The 0.3 s that follow let it fade in fully.
    runSeconds(0.48f);
    EXPECT_FALSE(arrow(12)->isVisible());
    runSeconds(0.04f);
    EXPECT_TRUE(arrow(12)->isVisible());
    runSeconds(0.3f);
    EXPECT_TRUE(arrowShown(12));
    EXPECT_FALSE(arrow(13)->isVisible());
}

TEST_F(SelectorTest, ArrowButtonsTurnThePagesAndOnlyOneArrowShows) {
    enter();
    runSeconds(0.8f);
    // The arrow is a direct child of the selector layer, so its position is used as the touch
    // point without conversion.
    const zen::Vec2 right = arrow(12)->getPosition();
    EXPECT_EQ(arrow(12)->getScale(), 0.7f);
    tap(right.x, right.y);
    EXPECT_EQ(selector()->getCurrentPage(), 2);
    // Covers both the 0.6 s page turn and the roughly 0.8 s until the next arrow is opaque.
    runSeconds(0.9f);
    EXPECT_FLOAT_EQ(pageX(1), 0);
    EXPECT_FALSE(arrow(12)->isVisible());
    EXPECT_TRUE(arrowShown(13));
    // The back arrow uses the picture mirrored, so it points left.
    EXPECT_TRUE(arrow(13)->isFlipX());
    const zen::Vec2 left = arrow(13)->getPosition();
    tap(left.x, left.y);
    EXPECT_EQ(selector()->getCurrentPage(), 1);
    runSeconds(0.9f);
    EXPECT_FLOAT_EQ(pageX(0), 0);
    EXPECT_TRUE(arrowShown(12));
    EXPECT_FALSE(arrow(13)->isVisible());
}

// Each drag lasts three frames, 0.06 s, so the second and third begin while an earlier 0.6 s turn
// is still running. The pages go 2, 1, 2, and an arrow due after an earlier swipe must not appear
// beside the last one.
TEST_F(SelectorTest, AQuickSecondSwipeLeavesOnlyOneArrow) {
    enter();
    drag(zen::Vec2(400, 170), {zen::Vec2(300, 170)});
    drag(zen::Vec2(200, 170), {zen::Vec2(300, 170)});
    drag(zen::Vec2(400, 170), {zen::Vec2(300, 170)});
    runSeconds(1);
    EXPECT_EQ(selector()->getCurrentPage(), 2);
    EXPECT_FALSE(arrow(12)->isVisible());
    EXPECT_TRUE(arrowShown(13));
}

// --- starting games ---------------------------------------------------------------------------------

TEST_F(SelectorTest, ATapOnALockedTileStartsNothing) {
    enter();
    tap(kTile2.x, kTile2.y);
    // A press on a locked tile does not even select it, so a later tap cannot start it either.
    EXPECT_EQ(selector()->getSelectedId(), -1);
    EXPECT_FALSE(zen::Director::shared().isInTransition());
    runSeconds(1);
    EXPECT_EQ(sceneLayerType(), "GameSelector");
    // The touch hid the arrow as any press does; a second later it must be back although nothing
    // else happened.
    EXPECT_TRUE(arrowShown(12));
    EXPECT_FLOAT_EQ(pageX(0), 0);
}

TEST_F(SelectorTest, PlaceholderTilesStayLocked) {
    // Passing four levels and winning games 1 to 4 gives the tiles every usual reason to open.
    enter({records::levelsPassed(4), records::won(1, 1), records::won(2, 1), records::won(3, 1),
           records::won(4, 1)});
    drag(zen::Vec2(400, 170), {zen::Vec2(300, 170)});
    runSeconds(0.7f);
    // The tiles after the last game of the table.
    const int firstPlaceholder = gameTable().back().id + 1;
    // Relies on the table being ordered by id, so that its last entry has the highest one.
    for (int id = firstPlaceholder; id <= 12; ++id) EXPECT_FALSE(tile(id)->isOpened()) << id;
    // The tile's own position is relative to its page, which has moved by a page width, so the
    // touch point must be converted to world coordinates. It is on screen only for a placeholder
    // on page 2.
    const zen::Vec2 placeholder = tile(firstPlaceholder)->convertToWorldSpace(zen::Vec2());
    tap(placeholder.x, placeholder.y);
    EXPECT_EQ(selector()->getSelectedId(), -1);
    EXPECT_FALSE(zen::Director::shared().isInTransition());
}

class SelectorStartTest : public SelectorTest {
  protected:
    // Call this right after the lift, while the cross-fade is still the running scene. The layer
    // type reported during the fade is already that of the incoming scene.
    void expectGameOneStarting() {
        auto* fade = dynamic_cast<zen::CrossFadeTransition*>(runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
        EXPECT_EQ(sceneLayerType(), "GameView");
        // The start must record which game was chosen, since that value tells the rest of the
        // program what was played.
        EXPECT_EQ(store().getCheckPoint(), 1);
        EXPECT_EQ(audio().currentMusic(), "");
    }
};

TEST_F(SelectorStartTest, ATapOnAnOpenTileStartsItsGame) {
    // The last game is set to 3 first, so finding 1 afterwards proves that the tap wrote it.
    enter({}, [](GameInfo& info) { info.setCheckPoint(3); });
    tap(kTile1.x, kTile1.y);
    expectGameOneStarting();
}

TEST_F(SelectorStartTest, VerticalMovementDoesNotSpoilATap) {
    enter();
    // The finger drops 125 points and then rises 160, but ends only 9 points to the side.
    // Horizontal distance alone decides, so this is still a tap.
    drag(kTile1, {zen::Vec2(kTile1.x, 120), zen::Vec2(kTile1.x + 9, 280)});
    expectGameOneStarting();
}

TEST_F(SelectorStartTest, TheSelectedTileIsNeverForgotten) {
    enter();
    // Pressed on tile 1 and swiped away: nothing starts, but tile 1 stays selected.
    drag(kTile1, {zen::Vec2(kTile1.x + 40, kTile1.y)});
    runSeconds(0.4f);
    EXPECT_EQ(selector()->getSelectedId(), 1);
    EXPECT_EQ(sceneLayerType(), "GameSelector");
    // A touch that begins on empty space and is lifted on tile 1 then starts it.
    drag(zen::Vec2(kTile1.x, 180), {zen::Vec2(kTile1.x + 5, kTile1.y)});
    expectGameOneStarting();
}

// --- buttons and the back key ------------------------------------------------------------------------

TEST_F(SelectorTest, BackButtonReturnsToTheMenu) {
    enter();
    tap(47, 44);
    auto* fade = dynamic_cast<zen::CrossFadeTransition*>(runningScene());
    // Stops the test here if no cross-fade is running, because the next line dereferences it.
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    EXPECT_EQ(sceneLayerType(), "MenuView");
}

TEST_F(SelectorTest, ShopButtonWobblesAndOpensTheShopThatReturnsHere) {
    enter();
    Button* shop = nullptr;
    // The shop button is found by its picture among all buttons in the scene.
    for (Button* each : findAll<Button>())
        if (each->getFrameName() == "selector/shop_01.png") shop = each;
    ASSERT_NE(shop, nullptr);
    const zen::Size size = shop->getContentSize();
    // The button is placed by its centre: half its own size plus 4 points from the right edge and
    // 14 from the top of a 320-point-high screen.
    EXPECT_EQ(shop->getPosition(), zen::Vec2(kW - 4 - size.width / 2, 320 - 14 - size.height / 2));
    EXPECT_FLOAT_EQ(shop->getRotation(), 15);
    // Half a second is one swing from 15 to -15 degrees; the tolerance allows for rounding in the
    // running animation.
    runSeconds(0.5f);
    EXPECT_NEAR(shop->getRotation(), -15, 1e-3);

    tap(shop->getPositionX(), shop->getPositionY());
    ASSERT_EQ(sceneLayerType(), "ShopView");
    // Origin 2 marks the selector as the caller, which decides where the shop's back button leads.
    // The menu uses 1.
    EXPECT_EQ(find<ShopView>()->getOrigin(), 2);
    // Lets the cross-fade finish before the shop's back button is tapped.
    settle();
    tap(40, 44);
    EXPECT_EQ(sceneLayerType(), "GameSelector");
}

TEST_F(SelectorTest, BackKeyAsksTheExitQuestion) {
    enter();
    back();
    // Gives the dialog time to open before its text is read.
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_exit);
    EXPECT_TRUE(dialogHasTwoButtons());
    EXPECT_TRUE(interstitialShown());
}

TEST_F(SelectorTest, EntryDropsTheSheetsOfTheOtherGames) {
    prepareRecord({});
    boot();
    // Begins at the menu instead of using enter(), because the sheets must already be loaded when
    // the selector is entered.
    ASSERT_TRUE(zen::HostHooks::shared().runStartHandler("menu"));
    // The extra sheets of every game that exists, loaded as a start from the selector loads them.
    std::vector<const char*> extra;
    for (const GameDef& game : gameTable()) {
        GameSelector::loadRes(game.id);
        extra.insert(extra.end(), game.sheets.begin(), game.sheets.end());
    }
    // With an empty list the loops below would pass without checking anything, so the list and the
    // loaded state are confirmed first.
    ASSERT_FALSE(extra.empty());
    for (const char* sheet : extra) ASSERT_TRUE(zen::FrameCache::shared().isSheetLoaded(sheet)) << sheet;
    runFrames(1);
    const zen::Vec2 start(267, 43);
    settle();
    // Goes in through the menu's start button, so the sheets are dropped by a normal entry.
    tap(start.x, start.y);
    settle();
    ASSERT_EQ(sceneLayerType(), "GameSelector");
    for (const char* sheet : extra) EXPECT_FALSE(zen::FrameCache::shared().isSheetLoaded(sheet)) << sheet;
    // The clean-up must be selective: this sheet has to survive the entry that removes the others.
    EXPECT_TRUE(zen::FrameCache::shared().isSheetLoaded("game/level1.plist"));
}

// --- entry notices --------------------------------------------------------------------------------

struct PassCase {
    const char* name;
    // The change made to the record before boot, which leaves the pass notice due.
    RecordEdit progress;
    // Counts from 0 into the pass texts: passing level 1 shows text 0, passing level 5 shows text
    // 4.
    int textIndex;
    // True where closing the pass text must bring up the stage-opened notice, here after levels 3
    // and 4.
    bool openedNoticeFollows;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectorPassHintTest : public SelectorTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SelectorPassHintTest, ShowsThePassTextOfTheNewLevelOnceAndSaves) {
    const PassCase pass = GetParam();
    enter({pass.progress});
    // Eight frames must pass without a dialog; it appears on the ninth.
    runFrames(kPassHintFrames - 1);
    EXPECT_FALSE(diag()->isShown());
    runFrames(1);
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[pass.textIndex]);
    EXPECT_FALSE(dialogHasTwoButtons());
    EXPECT_EQ(dialogFontSize(), 16);
    // Showing the notice clears its flag both in memory and in the saved record, before the player
    // closes it, so it is not shown again after a restart.
    EXPECT_FALSE(store().isShowPassHint());
    EXPECT_FALSE(savedGameInfo()["isShowPassHint"].asBool());
    EXPECT_FALSE(savedGameInfo()["isPassAll"].asBool());

    // The dialog is given time to finish opening before its close button is used.
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.2f);
    if (pass.openedNoticeFollows) {
        EXPECT_EQ(dialogText(), Lang::r_l_open_chistmas);
        EXPECT_FALSE(savedGameInfo()["isShowChistmas"].asBool());
    } else {
        EXPECT_FALSE(diag()->isShown());
    }
}

// Sets only the flag and leaves the level alone, to show that text 0 also serves a record still at
// level 1.
RecordEdit passHintAtLevelOne() {
    return [](GameInfo& info) { info.setShowPassHint(true); };
}

INSTANTIATE_TEST_SUITE_P(Levels, SelectorPassHintTest,
                         ::testing::Values(PassCase{"HintAtLevel1", passHintAtLevelOne(), 0, false},
                                           PassCase{"Passed1", records::levelsPassed(1), 0, false},
                                           PassCase{"Passed2", records::levelsPassed(2), 1, false},
                                           PassCase{"Passed3", records::levelsPassed(3), 2, true},
                                           PassCase{"Passed4", records::levelsPassed(4), 3, true},
                                           PassCase{"Passed5", records::levelsPassed(5), 4, false}),
                         CaseName());

TEST_F(SelectorTest, TheStageAddedNoticeIsFollowedByTheStageOpenedNotice) {
    // State 3 makes the added notice due with the opened notice behind it, whose flag is set as
    // well.
    enter({records::stageAddedState(3), [](GameInfo& info) { info.setShowOpenChristmasHint(true); }});
    runFrames(kAddNoticeFrames - 1);
    EXPECT_FALSE(diag()->isShown());
    runFrames(1);
    EXPECT_EQ(dialogText(), Lang::r_l_add_chistmas);
    EXPECT_FALSE(dialogHasTwoButtons());
    EXPECT_EQ(dialogFontSize(), 16);
    // The state moves on only once the second notice has shown.
    EXPECT_EQ(savedGameInfo()["isShowAddChistmas"].asInt(), 3);
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.1f);
    EXPECT_EQ(dialogText(), Lang::r_l_open_chistmas);
    // Both steps are saved once the second notice is up: the state moves from 3 to 2 and the
    // opened flag is cleared.
    EXPECT_EQ(store().getShowAddChristmasHint(), 2);
    EXPECT_EQ(savedGameInfo()["isShowAddChistmas"].asInt(), 2);
    EXPECT_FALSE(savedGameInfo()["isShowChistmas"].asBool());
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.3f);
    EXPECT_FALSE(diag()->isShown());
}

TEST_F(SelectorTest, AnOlderRecordsDueNoticeShowsOnceAndIsMarkedShown) {
    enter({records::stageAddedState(0)});
    runFrames(kAddNoticeFrames);
    EXPECT_EQ(dialogText(), Lang::r_l_add_chistmas);
    // From state 0 the saved value becomes 2 as soon as the notice shows. No second notice is
    // waiting, unlike with state 3.
    EXPECT_EQ(savedGameInfo()["isShowAddChistmas"].asInt(), 2);
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.3f);
    EXPECT_FALSE(diag()->isShown());
}

TEST_F(SelectorTest, NoNoticeWithoutAFlag) {
    enter({records::won(1, 5)});
    // 50 frames, far beyond frame 9, the latest at which a notice is timed.
    runSeconds(1);
    EXPECT_FALSE(diag()->isShown());
}

struct ReviewCase {
    const char* name;
    int level;
    // The id of the game played last; the request depends on it as well as on the level.
    int lastCheckPoint;
    bool shown;
    // The saved flag that marks this request as made, one for level 2 and another for level 4. It
    // is read only when shown is true.
    const char* flag;
};

void PrintTo(const ReviewCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectorReviewTest : public SelectorTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(SelectorReviewTest, AsksForAReviewAfterGameTwoAtLevelsTwoAndFour) {
    const ReviewCase review = GetParam();
    enter({records::gameLevel(review.level)},
          [review](GameInfo& info) { info.setCheckPoint(review.lastCheckPoint); });
    runFrames(kReviewFrames - 1);
    EXPECT_FALSE(diag()->isShown());
    runFrames(1);
    // For cases without a request, half a second more rules out a late one.
    if (!review.shown) {
        runSeconds(0.5f);
        EXPECT_FALSE(diag()->isShown());
        return;
    }
    EXPECT_EQ(dialogText(), Lang::r_l_revalue);
    EXPECT_TRUE(dialogHasTwoButtons());
    EXPECT_EQ(dialogFontSize(), 20);
    // The flag is saved when the question appears, whatever the player then answers.
    EXPECT_TRUE(savedGameInfo()[review.flag].asBool());
    runSeconds(0.3f);
    const zen::Vec2 confirm = confirmButtonPoint();
    tap(confirm.x, confirm.y);
    // Confirming opens the store page exactly once.
    EXPECT_EQ(storeOpens(), 1);
    runSeconds(0.3f);
    EXPECT_FALSE(diag()->isShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectorReviewTest,
                         ::testing::Values(ReviewCase{"Level2AfterGame2", 2, 2, true, "isShowedFirst"},
                                           ReviewCase{"Level4AfterGame2", 4, 2, true, "isShowedSecond"},
                                           ReviewCase{"Level3AfterGame2", 3, 2, false, ""},
                                           ReviewCase{"Level2AfterGame1", 2, 1, false, ""},
                                           ReviewCase{"Level1AfterGame2", 1, 2, false, ""}),
                         CaseName());

TEST_F(SelectorTest, AReviewAlreadyRequestedIsNotRequestedAgain) {
    // Level 2 after game 2 would normally ask, so only the flag set here can hold the request
    // back.
    enter({records::gameLevel(2), [](GameInfo& info) { info.setShowedFirst(true); }},
          [](GameInfo& info) { info.setCheckPoint(2); });
    runSeconds(0.5f);
    EXPECT_FALSE(diag()->isShown());
}

TEST_F(SelectorTest, WhenTwoNoticesAreDueTheSecondWaitsForTheFirst) {
    // Level 4 reached: the pass text (0.15 s) and the review request (0.1 s) are both due.
    enter({records::levelsPassed(3)}, [](GameInfo& info) { info.setCheckPoint(2); });
    runFrames(kReviewFrames);
    EXPECT_EQ(dialogText(), Lang::r_l_revalue);
    // 9 - 6 + 5 = 8 more frames reach frame 14, past frame 9 where the pass text would have come
    // up.
    runFrames(kPassHintFrames - kReviewFrames + 5);
    EXPECT_EQ(dialogText(), Lang::r_l_revalue);
    // The waiting notice keeps its flag, so it is not lost if the program ends first; the review
    // has already saved its own.
    EXPECT_TRUE(savedGameInfo()["isShowPassHint"].asBool());
    EXPECT_TRUE(savedGameInfo()["isShowedSecond"].asBool());
    // The review keeps its own callback; the pass text shows once the review has gone.
    runSeconds(0.3f);
    const zen::Vec2 confirm = confirmButtonPoint();
    tap(confirm.x, confirm.y);
    // Had the pass text taken over the dialog's callback, this tap would not open the store.
    EXPECT_EQ(storeOpens(), 1);
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[2]);
    EXPECT_FALSE(savedGameInfo()["isShowPassHint"].asBool());
}

TEST_F(SelectorTest, TheExitQuestionAskedBeforeANoticeKeepsItsCallbackAndTheNoticeStaysDue) {
    enter({records::levelsPassed(3)});  // level 4: the pass text, then the stage-opened notice
    // Confirms that both notices really are due, so the flags checked later mean something.
    ASSERT_TRUE(store().isShowOpenChristmasHint());
    // Pressed before a single further frame has run, so the question holds the dialog when the
    // notice's time comes.
    back();
    runFrames(kPassHintFrames + 10);
    EXPECT_EQ(dialogText(), Lang::r_l_exit);
    EXPECT_TRUE(savedGameInfo()["isShowPassHint"].asBool());
    EXPECT_TRUE(savedGameInfo()["isShowChistmas"].asBool());
    const zen::Vec2 confirm = confirmButtonPoint();
    tap(confirm.x, confirm.y);
    // The confirm button must still belong to the exit question: it asks the program to end, and
    // the unseen notice stays due in the saved record.
    EXPECT_TRUE(zen::Director::shared().isEndRequested());
    EXPECT_TRUE(savedGameInfo()["isShowPassHint"].asBool());
}

TEST_F(SelectorTest, ANoticeDueWhileTheExitQuestionIsUpShowsOnceItIsClosed) {
    enter({records::levelsPassed(3)});  // level 4: the pass text, then the stage-opened notice
    back();
    runFrames(kPassHintFrames + 10);
    EXPECT_EQ(dialogText(), Lang::r_l_exit);
    const zen::Vec2 close = closeButtonPoint();
    // Declining frees the dialog, and the notice that came due meanwhile takes it without a new
    // entry to the scene.
    tap(close.x, close.y);
    runSeconds(0.3f);
    EXPECT_FALSE(zen::Director::shared().isEndRequested());
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[2]);
    EXPECT_FALSE(savedGameInfo()["isShowPassHint"].asBool());
}

TEST_F(SelectorTest, ThePassTextClosedWithTheBackKeyIsStillFollowedByTheStageOpenedNotice) {
    enter({records::levelsPassed(3)});  // level 4: the pass text, then the stage-opened notice
    runFrames(kPassHintFrames);
    ASSERT_EQ(dialogText(), Lang::r_l_pass_level_hint[2]);
    runSeconds(0.3f);
    // The back key must close the notice by the same path as its button; otherwise the follow-up
    // would be dropped.
    back();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_open_chistmas);
    EXPECT_FALSE(savedGameInfo()["isShowChistmas"].asBool());
}

TEST_F(SelectorTest, TheStageAddedNoticeClosedWithTheBackKeyIsStillFollowedByTheOpenedOne) {
    enter({records::stageAddedState(3), [](GameInfo& info) { info.setShowOpenChristmasHint(true); }});
    runFrames(kAddNoticeFrames);
    ASSERT_EQ(dialogText(), Lang::r_l_add_chistmas);
    runSeconds(0.3f);
    back();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_open_chistmas);
    // The state is moved on and saved here just as when the notice is closed by its button.
    EXPECT_EQ(savedGameInfo()["isShowAddChistmas"].asInt(), 2);
    EXPECT_FALSE(savedGameInfo()["isShowChistmas"].asBool());
}

class SelectorChineseTest : public SelectorTest {
  public:
    // The language is chosen in the constructor, which googletest runs before SetUp and the test
    // body, so it is in place before enter() boots.
    SelectorChineseTest() { chinese = true; }
};

TEST_F(SelectorChineseTest, NoticesComeInChinese) {
    // Level 2 after game 2 makes both the review request and the first pass text due.
    enter({records::levelsPassed(1)}, [](GameInfo& info) { info.setCheckPoint(2); });
    runFrames(kReviewFrames);
    // Compared with literal Chinese text, because comparing with the Lang entry would pass in
    // either language.
    EXPECT_EQ(dialogText(), "如果你喜欢我们的游戏，请给我们评价。");
    runSeconds(0.3f);
    const zen::Vec2 close = closeButtonPoint();
    tap(close.x, close.y);
    runSeconds(0.3f);
    // Closing the request instead of confirming it must not open the store.
    EXPECT_EQ(storeOpens(), 0);
    // The pass text waited for the review request to close.
    EXPECT_EQ(dialogText(), Lang::r_l_pass_level_hint[0]);
    // A prefix check: it pins the language and the level named, not the whole wording.
    EXPECT_EQ(dialogText().rfind("恭喜您通过了第一级难度", 0), 0u);
    runSeconds(0.3f);
    closeOneButtonDialog();
    runSeconds(0.3f);
    EXPECT_FALSE(diag()->isShown());
    back();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), "您是否要退出游戏？");
}

}  // namespace
