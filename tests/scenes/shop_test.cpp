// The shop end to end: gold and the free-gold button, purchases saved at once, the avatar tile,
// paging, and the way back to where the shop was opened from.
#include <gtest/gtest.h>

#include <string>

#include "TextureManager.h"
#include "common/Button.h"
#include "engine/zen.h"
#include "scenes/scene_test.h"
#include "support/case_names.h"
#include "view/ShopItem.h"
#include "view/ShopPage.h"
#include "view/ShopView.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/MagicInfo.h"
#include "view/data/ShopItemConfig.h"

namespace {

// Opens the shop with a prepared record and checks each purchase in three places: the live nodes,
// the store in memory and the saved data. The fixture turns a catalogue index into a page and a
// touch point, so tests can buy by index. Saved values are read straight after the tap, since a
// purchase must be stored without waiting for its dialog. The other tests cover paging, the words
// for each language and the scene the back button leads to.
constexpr float kW = 480;
// Starting point of the drags, well above the tiles, whose centres lie at height 223.
const zen::Vec2 kEmpty(240, 300);

class ShopTest : public SceneTest {
  protected:
    // The edits are applied before boot because the scene shows the gold as it opens. A failed
    // ASSERT leaves only this helper, not the calling test.
    void enter(std::initializer_list<RecordEdit> edits = {}) {
        prepareRecord(edits);
        boot();
        ASSERT_TRUE(startAt("shop"));
        ASSERT_EQ(sceneLayerType(), "ShopView");
    }
    ShopView* shop() const { return find<ShopView>(); }
    // The cast is unchecked: the tag must belong to a label. Without such a child the result is
    // null.
    zen::Label* goldLabel() const {
        return static_cast<zen::Label*>(shop()->getChildByTag(ShopView::kGoldLabelTag));
    }
    zen::Node* freeGoldButton() const { return shop()->getChildByTag(ShopView::kFreeGoldTag); }
    // Tiles are in catalogue order, so the same index, counted from 0, serves getShopItemConfig().
    ShopItem* tile(int index) const { return findAll<ShopItem>().at(index); }
    float pageX(int index) const { return findAll<ShopPage>().at(index)->getPositionX(); }
    // Gives the button's anchor point in world coordinates as it stands now, so it must be asked
    // for again after a page turn.
    zen::Vec2 buyPoint(int index) const {
        return tile(index)->getBuyButton()->convertToWorldSpaceAR(zen::Vec2());
    }
    void toSecondPage() {
        // 150 points left turns the page. This works only from page 1, and the wait lets the tiles
        // come to rest before they are tapped.
        swipe(400, 200, 250, 200, 0.1f);
        runSeconds(0.6f);
        ASSERT_EQ(shop()->getCurrentPage(), 2);
    }
    /// Taps the buy button of catalogue entry `index` (turning to its page first).
    void buy(int index) {
        // Entries 0 to 2 are on page 1 and 3 to 5 on page 2. It does not turn back, so an entry of
        // page 1 must be bought while page 1 is showing.
        if (index >= 3 && shop()->getCurrentPage() == 1) toSecondPage();
        const zen::Vec2 at = buyPoint(index);
        tap(at.x, at.y);
    }
    /// The free-gold button sits just right of the number.
    void expectFreeGoldBesideTheNumber() {
        zen::Label* gold = goldLabel();
        zen::Node* button = freeGoldButton();
        // The label is anchored at its left edge, so its right edge is x plus width. From there
        // come a gap of 5 points and half the button's width, as the button is placed by its
        // centre.
        EXPECT_FLOAT_EQ(button->getPositionX(), gold->getPositionX() + gold->getContentSize().width +
                                                    button->getContentSize().width / 2 + 5);
        EXPECT_FLOAT_EQ(button->getPositionY(), gold->getPositionY());
    }
};

TEST_F(ShopTest, ShowsTheGoldAndTheCatalogueOnTwoPages) {
    enter({records::gold(1234)});
    zen::Label* gold = goldLabel();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "1234");
    EXPECT_EQ(gold->getFontSize(), 25);
    EXPECT_EQ(gold->getColor(), zen::Color3(255, 204, 0));
    // With the left edge fixed, a longer number grows to the right, towards the free-gold button.
    EXPECT_EQ(gold->getAnchorPoint(), zen::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(gold->getPositionY(), 293);
    expectFreeGoldBesideTheNumber();
    ASSERT_EQ(findAll<ShopItem>().size(), 6u);
    ASSERT_EQ(findAll<ShopPage>().size(), 2u);
    for (int i = 0; i < 6; ++i) {
        // Three tiles to a page, 110 points apart. Entry 4 has column 4 % 3 = 1, so x = 240, and
        // page index 4 / 3 = 1.
        EXPECT_EQ(tile(i)->getPosition(), zen::Vec2(130 + 110 * (i % 3), 223)) << i;
        EXPECT_EQ(tile(i)->getParent(), findAll<ShopPage>().at(i / 3)) << i;
    }
    EXPECT_EQ(pageX(1), kW);
    EXPECT_EQ(TextureManager::shared()->getCurLayer(), shop());
}

TEST_F(ShopTest, EachTileShowsItsPriceAndDescription) {
    enter();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ShopItemConfig* entry = store().getShopItemConfig(i);
        std::vector<std::string> texts;
        for (zen::Label* label : nodesOfType<zen::Label>(tile(i))) texts.push_back(label->getString());
        ASSERT_EQ(texts.size(), 2u);
        // The labels are read in tree order, so the price must come before the description.
        EXPECT_EQ(texts[0], std::to_string(entry->price));
        EXPECT_EQ(texts[1], entry->description);
    }
}

TEST_F(ShopTest, TheAvatarTileCannotBeBought) {
    enter({records::gold(1000)});
    EXPECT_FALSE(tile(5)->getBuyButton()->isVisible());
    int locks = 0;
    for (zen::Sprite* sprite : nodesOfType<zen::Sprite>(tile(5)))
        if (sprite->getFrameName() == "selector/lock.png") ++locks;
    EXPECT_EQ(locks, 1);
    // The page is turned before the snapshot, so the comparison below covers the tap alone.
    toSecondPage();
    const std::string before = storedData();
    // Taps the spot where the hidden button lies: it must not react although it still has a
    // position.
    buy(5);
    runSeconds(0.3f);
    EXPECT_FALSE(diag()->isShown());
    EXPECT_EQ(store().getCoin(), 1000);
    EXPECT_EQ(store().getMagicInfo(MAGIC_AVATAR), nullptr);
    // Equal stored data shows that the tap saved nothing at all.
    EXPECT_EQ(storedData(), before);
}

struct PurchaseCase {
    const char* name;
    // The entry's place in the catalogue, which also decides the page it is on.
    int index;
    // Skills and magic items are confirmed with different texts.
    bool skill;
};

void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopPurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseTest, GoldEqualToThePriceBuysAndSavesAtOnce) {
    enter();
    const int index = GetParam().index;
    ShopItemConfig* entry = store().getShopItemConfig(index);
    // The record is prepared with exactly the price.
    store().setCoin(entry->price);
    buy(index);
    // A price equal to the gold is affordable and leaves exactly 0.
    EXPECT_EQ(store().getCoin(), 0);
    EXPECT_EQ(goldLabel()->getString(), "0");
    expectFreeGoldBesideTheNumber();
    MagicInfo* owned = store().getMagicInfo(entry->id);
    ASSERT_NE(owned, nullptr);
    // The first purchase creates the owned item with the entry's uses and its amount as attack.
    EXPECT_EQ(owned->count, entry->uses);
    EXPECT_EQ(owned->attack, entry->amount);
    // Read before any further time runs, so the save cannot depend on the dialog being closed.
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 0);
    EXPECT_EQ(savedItemCount(entry->id), entry->uses);
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), GetParam().skill ? Lang::r_l_buy_skill_ok : Lang::r_l_buy_magic_ok);
    EXPECT_FALSE(dialogHasTwoButtons());
    EXPECT_EQ(dialogFontSize(), 20);
}

TEST_P(ShopPurchaseTest, GoldOneBelowThePriceChangesNothing) {
    enter();
    const int index = GetParam().index;
    ShopItemConfig* entry = store().getShopItemConfig(index);
    store().setCoin(entry->price - 1);
    // Saved first, so the snapshot already holds the reduced gold and any later difference would
    // come from the refused purchase.
    store().saveData();
    const std::string before = storedData();
    buy(index);
    EXPECT_EQ(store().getCoin(), entry->price - 1);
    EXPECT_EQ(store().getMagicInfo(entry->id), nullptr);
    EXPECT_EQ(storedData(), before);
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_buy_fail);
    EXPECT_TRUE(dialogHasTwoButtons());
    // This dialog has a confirm button but nothing attached to it.
    EXPECT_FALSE(diag()->hasCallBack());
}

// Five of the six entries: the avatar at index 5 cannot be bought and has its own test.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShopPurchaseTest,
                         ::testing::Values(PurchaseCase{"Zorvant", 0, true},
                                           PurchaseCase{"SexyLady", 1, true},
                                           PurchaseCase{"Slipper", 2, false}, PurchaseCase{"Brick", 3, false},
                                           PurchaseCase{"Bottle", 4, false}),
                         CaseName());

// The sign's twin drawn over the gold label while it counts, or null.
zen::Label* goldTwin(zen::Label* gold) {
    // Returns the first label among the direct children. Null means that no count is running.
    for (zen::Node* child : gold->getChildren())
        if (auto* twin = dynamic_cast<zen::Label*>(child)) return twin;
    return nullptr;
}

TEST_F(ShopTest, ThePurchasesCountPlaysOnceItsDialogHasClosed) {
    enter({records::gold(200)});
    // A slipper costs 100, as two of them use up 200 gold in the next test. The label's own text
    // becomes 100 at once, while the twin still shows 200.
    buy(2);
    ShopItemConfig* entry = store().getShopItemConfig(2);
    const std::string after = std::to_string(200 - entry->price);
    EXPECT_EQ(goldLabel()->getString(), after);
    // Two seconds is ample time for a count to run, so a twin still at 200 proves that the dialog
    // holds it back.
    runSeconds(2.0f);
    ASSERT_TRUE(diag()->isShown());
    zen::Label* twin = goldTwin(goldLabel());
    ASSERT_NE(twin, nullptr) << "under the dialog the sign holds the number it showed";
    EXPECT_EQ(twin->getString(), "200");
    closeOneButtonDialog();
    bool counted = false;
    // The twin is looked up afresh on each frame because it disappears when the count ends. The
    // limit of 40 frames keeps a stuck count from looping forever.
    for (int frame = 0; frame < 40 && goldTwin(goldLabel()); ++frame) {
        const int shown = std::atoi(goldTwin(goldLabel())->getString().c_str());
        // Only a value strictly between the old and new sums proves counting; a direct jump from
        // 200 to 100 would not.
        counted = counted || (shown < 200 && shown > 200 - entry->price);
        runFrames(1);
    }
    EXPECT_TRUE(counted) << "it counts down to the new sum after the dialog";
    EXPECT_EQ(goldTwin(goldLabel()), nullptr);
    EXPECT_EQ(goldLabel()->getString(), after);
}

TEST_F(ShopTest, BuyingTwiceAddsTheUsesToTheOwnedItem) {
    enter({records::gold(200)});
    buy(2);
    runSeconds(0.3f);
    // The dialog of the first purchase is closed before the second tap.
    closeOneButtonDialog();
    buy(2);
    // Ten uses from each purchase add up on one owned item instead of replacing each other.
    EXPECT_EQ(store().getMagicInfo(MAGIC_SLIPPER)->count, 20);
    EXPECT_EQ(savedItemCount(MAGIC_SLIPPER), 20);
    EXPECT_EQ(store().getCoin(), 0);
}

class ShopFreeGoldTest : public ShopTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShopFreeGoldTest, EachPressAddsFiveGoldSavesAndKeepsTheButtonBesideTheNumber) {
    const int start = GetParam();
    enter({records::gold(start)});
    const float before = freeGoldButton()->getPositionX();
    const zen::Vec2 at = freeGoldButton()->getPosition();
    tap(at.x, at.y);
    EXPECT_EQ(store().getCoin(), start + 5);
    EXPECT_EQ(goldLabel()->getString(), std::to_string(start + 5));
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), start + 5);
    expectFreeGoldBesideTheNumber();
    const bool moreDigits = std::to_string(start + 5).size() > std::to_string(start).size();
    // The button must move only when the number gets longer, as from 95 to 100; from 0 to 5 it
    // keeps its digit count.
    if (moreDigits) {
        EXPECT_GT(freeGoldButton()->getPositionX(), before);
    }
    // Uses the button's new x, since the first press may have shifted it; the height stays the
    // same.
    tap(freeGoldButton()->getPositionX(), at.y);
    EXPECT_EQ(store().getCoin(), start + 10);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), start + 10);
    EXPECT_FALSE(diag()->isShown());
}

// From 5, 95 and 995 the first press adds a digit; from 0 it does not.
INSTANTIATE_TEST_SUITE_P(Gold, ShopFreeGoldTest, ::testing::Values(0, 5, 95, 995),
                         ::testing::PrintToStringParamName());

struct SwipeCase {
    const char* name;
    float dx;
    int page;
};

void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopSwipeTest : public ShopTest, public ::testing::WithParamInterface<SwipeCase> {};

// Exactly 10 points does not turn the page here, while 10.5 does. The selector differs: there
// exactly 10 is enough.
TEST_P(ShopSwipeTest, ASwipeMustGoFurtherThanTenPoints) {
    enter();
    down(0, kEmpty.x, kEmpty.y);
    runFrames(1);
    move(0, kEmpty.x + GetParam().dx, kEmpty.y);
    runFrames(1);
    up(0, kEmpty.x + GetParam().dx, kEmpty.y);
    runFrames(1);
    EXPECT_EQ(shop()->getCurrentPage(), GetParam().page);
    runSeconds(0.5f);
    // A swipe to the right must leave page 1 at rest, since no page lies before it.
    EXPECT_FLOAT_EQ(pageX(0), GetParam().page == 1 ? 0 : -kW);
}

INSTANTIATE_TEST_SUITE_P(Distances, ShopSwipeTest,
                         ::testing::Values(SwipeCase{"Left10", -10, 1}, SwipeCase{"Left10_5", -10.5f, 2},
                                           SwipeCase{"Right10", 10, 1}, SwipeCase{"Right10_5", 10.5f, 1},
                                           SwipeCase{"Left80", -80, 2}),
                         CaseName());

TEST_F(ShopTest, SwipingBackFromTheSecondPageAndTheArrows) {
    enter();
    runSeconds(0.8f);
    EXPECT_TRUE(shop()->getChildByTag(12)->isVisible());
    EXPECT_FALSE(shop()->getChildByTag(13)->isVisible());
    // Tag 12 leads on and tag 13 leads back, as in the selector, so turning the page swaps which
    // one is visible.
    toSecondPage();
    runSeconds(0.3f);
    EXPECT_FALSE(shop()->getChildByTag(12)->isVisible());
    EXPECT_TRUE(shop()->getChildByTag(13)->isVisible());
    EXPECT_EQ(shop()->getChildByTag(13)->getOpacity(), 255);
    swipe(100, 200, 300, 200, 0.1f);
    EXPECT_EQ(shop()->getCurrentPage(), 1);
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(pageX(0), 0);
    EXPECT_FLOAT_EQ(pageX(1), kW);
}

TEST_F(ShopTest, DraggingPastTheFirstPageMovesAtATenthOfTheFingersSpeed) {
    enter();
    down(0, kEmpty.x, kEmpty.y);
    runFrames(1);
    for (int i = 1; i <= 3; ++i) {
        move(0, kEmpty.x + 20 * i, kEmpty.y);
        runFrames(1);
    }
    // Three steps of 20 points: the first counts in full, the other two at a tenth, 24 in all.
    EXPECT_FLOAT_EQ(pageX(0), 20 + 2 + 2);
    up(0, kEmpty.x + 60, kEmpty.y);
    // After the lift the page must have sprung back to its rest position within this time.
    runSeconds(0.3f);
    EXPECT_FLOAT_EQ(pageX(0), 0);
}

struct LanguageCase {
    bool chinese;
    // The frame names expected on the buy buttons and, below, on the free-gold button.
    const char* buy;
    const char* freeGold;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << (c.chinese ? "zh" : "en");
}

class ShopLanguageTest : public ShopTest, public ::testing::WithParamInterface<LanguageCase> {
  public:
    // googletest sets the parameter before it constructs the fixture, so it can be read here,
    // ahead of the boot that needs the language.
    ShopLanguageTest() { chinese = GetParam().chinese; }
};

TEST_P(ShopLanguageTest, ButtonsCarryTheWordsOfTheLanguage) {
    // 7 gold is too little for the slipper, so the purchase at the end must fail and show its text
    // in the chosen language.
    enter({records::gold(7)});
    EXPECT_EQ(static_cast<zen::Sprite*>(freeGoldButton())->getFrameName(), GetParam().freeGold);
    // Stops before index 5, whose buy button is hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tile(i)->getBuyButton()->getFrameName(), GetParam().buy) << i;
    // The offer button shows only for Chinese players with the free wall on, which no record turns on.
    int offers = 0;
    for (Button* button : findAll<Button>()) {
        const std::string& frame = button->getFrameName();
        // Compares only the start of the name, so a language ending on the picture still matches.
        if (frame.rfind("shop/free_01", 0) != 0) continue;
        ++offers;
        EXPECT_FALSE(button->isVisible());
    }
    EXPECT_EQ(offers, 1);
    // The button carries a pointer to the catalogue entry itself, so the two addresses must be
    // equal.
    EXPECT_EQ(tile(2)->getBuyButton()->getBtnData(), store().getShopItemConfig(2));
    buy(2);
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_buy_fail);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShopLanguageTest,
    ::testing::Values(LanguageCase{false, "shop/buy_01_en.png", "shop/buy_rmb_01_en.png"},
                      LanguageCase{true, "shop/buy_01.png", "shop/buy_rmb_01.png"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.chinese ? "zh" : "en"; });

TEST_F(ShopTest, BackReturnsToTheMenuItWasOpenedFrom) {
    enter();
    // The shop was started directly here, and its back button then leads to the menu.
    tap(40, 44);
    auto* fade = dynamic_cast<zen::CrossFadeTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    EXPECT_EQ(sceneLayerType(), "MenuView");
}

TEST_F(ShopTest, OpenedFromTheMenuButtonItReturnsToTheMenuAndTheBannerFollows) {
    prepareRecord({});
    // Goes through the real menu, since the recorded origin and the banner's place depend on how
    // the shop was opened.
    bootToMenu();
    ASSERT_EQ(banner(), "top-center");
    tap(42, 59);
    // The banner moves at the tap itself, before the transition has settled, and moves back just
    // as early on return.
    EXPECT_EQ(banner(), "top-right");
    settle();
    ASSERT_EQ(sceneLayerType(), "ShopView");
    // Origin 1 stands for the menu; a shop opened from the selector has 2.
    EXPECT_EQ(shop()->getOrigin(), 1);
    tap(40, 44);
    EXPECT_EQ(banner(), "top-center");
    settle();
    EXPECT_EQ(sceneLayerType(), "MenuView");
}

TEST_F(ShopTest, BackKeyAsksTheExitQuestion) {
    enter();
    back();
    runSeconds(0.3f);
    EXPECT_EQ(dialogText(), Lang::r_l_exit);
}

}  // namespace
