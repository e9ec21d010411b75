// The shop.
#include "view/ShopView.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "AdviewHelperX.h"
#include "TextureManager.h"
#include "common/Button.h"
#include "common/CountUp.h"
#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/ConfirmDiag.h"
#include "view/GameSelector.h"
#include "view/MenuView.h"
#include "view/ShopItem.h"
#include "view/ShopPage.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/ShopItemConfig.h"

namespace {

// A count that waits for the purchase's dialog holds its first number this long at most.
constexpr float kHeldCount = 3600;

// Entry i goes on page i / 3 in slot i % 3: entry 4 lands on page 1, slot 1.
constexpr int kTilesPerPage = 3;
constexpr int kFreeGold = 5;
// A swipe must move further than this to change the page.
constexpr float kSwipeDistance = 10;
constexpr float kLeaveSeconds = 0.3f;
constexpr float kPageSeconds = 0.5f;

GameInfo* info() {
    return Singleton<GameInfo>::instance();
}

// The helper's hook takes a plain function, so this one forwards the call to the shop it is given.
void notifyRewardArrived(ShopView* view) {
    view->onRmbBuyOk();
}

}  // namespace

zen::Scene* ShopView::createScene(int origin) {
    return sceneWith(ShopView::create(origin));
}

ShopView* ShopView::create(int origin) {
    return zen::createAutoreleased<ShopView>(origin);
}

// Turns do not stop the pages: the spring-back started a moment earlier keeps running alongside.
ShopView::ShopView() : PagedView(kPageSeconds, false) {}

// Builds the children in dependency order: the gold label and free-gold button exist before
// updateMoneyLabel looks them up by tag, and the pages and arrows exist before
// hideArrowLeftOrRight runs.
bool ShopView::init(int from) {
    if (!PagedView::init()) return false;
    origin = from;
    AdviewHelperX::setRmbBuyOkHook(&notifyRewardArrived);
    const float w = winSize.width, h = winSize.height;
    const bool zh = info()->isZH();

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/shop_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg);
    }
    // The back button's data carries the origin itself.
    void* originData = reinterpret_cast<void*>(static_cast<intptr_t>(origin));
    // The origin travels as a number cast to a pointer, so there is no memory behind it to free or
    // read; onBtnBack casts it back.
    if (Button* back = Button::createButton("selector/back_01.png", "selector/back_02.png", this,
                                            BUTTON_HANDLER(ShopView::onBtnBack), originData)) {
        back->setPosition(40, 44);
        addChild(back, 1);
    }
    zen::Vec2 iconPosition(48, 293);
    // Stays 0 when the icon's picture is missing; the gold label then simply moves left.
    float iconWidth = 0;
    if (zen::Sprite* icon = zen::Sprite::createWithFrameName("shop/rmb.png")) {
        icon->setPosition(iconPosition);
        iconWidth = icon->getContentSize().width;
        addChild(icon);
    }
    // The text is also the state that updateMoneyLabel reads back as a number, so it has to start
    // as digits.
    zen::Label* gold = zen::Label::create("0", "fonts/hylxtj.ttf", 25);
    gold->setColor(zen::Color3(255, 204, 0));
    // Anchored at its left edge, the number grows to the right and its start stays beside the icon
    // whatever the digit count.
    gold->setAnchorPoint(zen::Vec2(0, 0.5f));
    gold->setPosition(iconPosition.x + iconWidth / 2 + 5, iconPosition.y);
    addChild(gold, 0, kGoldLabelTag);
    if (Button* freeGold = Button::createButton(zh ? "shop/buy_rmb_01.png" : "shop/buy_rmb_01_en.png",
                                                zh ? "shop/buy_rmb_02.png" : "shop/buy_rmb_02_en.png", this,
                                                BUTTON_HANDLER(ShopView::onBtnBuyRmb), nullptr))
        addChild(freeGold, 0, kFreeGoldTag);
    updateMoneyLabel();

    if (Button* offer = Button::createButton(zh ? "shop/free_01.png" : "shop/free_01_en.png",
                                             zh ? "shop/free_02.png" : "shop/free_02_en.png", this,
                                             BUTTON_HANDLER(ShopView::onBtnFree), nullptr)) {
        offer->setPosition(w - offer->getContentSize().width / 2 - 35, iconPosition.y);
        // The button is always built, but it shows just in Chinese and with the free wall switched
        // on in the progress store.
        offer->setVisible(zh && info()->isShowFreeWall());
        addChild(offer);
    }
    if (Button* right = Button::createButton("shop/arrow_01.png", "shop/arrow_02.png", this,
                                             BUTTON_HANDLER(ShopView::onBtnRight), nullptr)) {
        right->setPosition(w - 8 - right->getContentSize().width / 2, h / 2);
        addChild(right, 1, Paging::kRightArrowTag);
    }
    if (Button* left = Button::createButton("shop/arrow_01.png", "shop/arrow_02.png", this,
                                            BUTTON_HANDLER(ShopView::onBtnLeft), nullptr)) {
        left->setFlipX(true);
        left->setPosition(left->getContentSize().width / 2 + 8, h / 2);
        addChild(left, 1, Paging::kLeftArrowTag);
    }

    // Carried from one turn of the loop to the next: i = 0 creates the first page, and the two
    // entries after it join the same page.
    ShopPage* page = nullptr;
    for (int i = 0; i < Lang::r_l_shop_item_desp_count; ++i) {
        if (i % kTilesPerPage == 0) {
            page = ShopPage::create(i / kTilesPerPage);
            addPage(page);
        }
        // The slots put tiles at x = 130, 240 and 350 within their page.
        if (ShopItem* tile = ShopItem::create(this, i, zen::Vec2(130 + 110 * (i % kTilesPerPage), 223)))
            page->addChild(tile);
    }

    hideArrowLeftOrRight();
    AdviewHelperX::sharedHelper()->setAdTopRight();
    TextureManager::shared()->setBaseLayer(this);
    return true;
}

// Reads the old number off the label, writes the new sum, then lays the count over it. Example:
// the sign says 30 and 20 is spent, so the text becomes "10", heldGold becomes 30 and the count
// runs from 30 to 10.
void ShopView::updateMoneyLabel(bool held) {
    auto* gold = static_cast<zen::Label*>(getChildByTag(kGoldLabelTag));
    if (!gold) return;
    // Has to be read before setString below, which replaces the number the count starts from.
    const int shown = std::atoi(gold->getString().c_str());
    gold->setString(std::to_string(info()->getCoin()));
    // Gold given or spent counts there on the sign (the label says the new sum at once). Under a dialog
    // the sign holds its old number, and counts when the dialog has gone.
    heldGold = shown;
    // During init the layer is not running yet, so the opening sum appears without a count.
    if (isRunning() && shown != info()->getCoin())
        CountUp::overLabel(gold, held ? kHeldCount : 0, 0.45f, shown, info()->getCoin(),
                           [](int value) { return std::to_string(value); });
    // Placed after setString because the position follows from the width of the new text; a longer
    // number pushes the button right.
    if (zen::Node* freeGold = getChildByTag(kFreeGoldTag))
        freeGold->setPosition(
            gold->getPositionX() + gold->getContentSize().width + freeGold->getContentSize().width / 2 + 5,
            gold->getPositionY());
}

// Starts the count afresh from heldGold, with no delay this time. Does nothing when the gold
// already equals the held number.
void ShopView::doCountGold() {
    auto* gold = static_cast<zen::Label*>(getChildByTag(kGoldLabelTag));
    if (!gold || heldGold == info()->getCoin()) return;
    CountUp::overLabel(gold, 0, 0.45f, heldGold, info()->getCoin(),
                       [](int value) { return std::to_string(value); });
    // Marks the count as done, so a second call finds no difference and returns.
    heldGold = info()->getCoin();
}

void ShopView::onBtnBack(void* data) {
    AdviewHelperX::sharedHelper()->setAdTopCenter();
    const int from = static_cast<int>(reinterpret_cast<intptr_t>(data));
    // Any origin other than ORIGIN_MENU leads to the selector.
    zen::Scene* scene = from == ORIGIN_MENU ? MenuView::createScene() : GameSelector::createScene();
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(kLeaveSeconds, scene));
}

// The store takes the gold and adds the item first; the sign, the dialog and the save follow from
// that result. A refused purchase changes nothing, so it ends after its message without saving.
void ShopView::onBtnBuy(void* data) {
    auto* entry = static_cast<ShopItemConfig*>(data);
    if (!entry) return;
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    GameInfo* store = info();
    if (!store->buyShopItem(entry->id)) {
        diag->show(Lang::r_l_buy_fail, true, 20);
        return;
    }
    updateMoneyLabel(true);
    // Entries 0 and 1 differ from the others here just in the wording of the success message.
    const bool skill = entry->id == 0 || entry->id == 1;
    diag->show(skill ? Lang::r_l_buy_skill_ok : Lang::r_l_buy_magic_ok, false, 20);
    diag->setConfirmCallBack(this, ZEN_CALL(ShopView::doCountGold));
    // buyShopItem changes the progress in memory; this call writes the gold and the item to the
    // record together.
    store->saveData();
}

void ShopView::onBtnBuyRmb(void*) {
    info()->addCoin(kFreeGold);
    info()->saveData();
    updateMoneyLabel();
}

void ShopView::onBtnFree(void*) {}

void ShopView::onRmbBuyOk() {}

// Remembers where the swipe starts and hides the arrows while the finger is down; settle decides
// what follows.
void ShopView::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (touches.empty()) return;
    touchStart = touches.front()->getLocation();
    hideArrows();
}

void ShopView::onTouchesEnded(const std::vector<zen::Touch*>& touches) {
    if (!touches.empty()) settle(touches.front()->getLocation().x - touchStart.x);
}

// A distance of 0 is inside the dead zone, so a cancelled touch returns to the current page.
void ShopView::onTouchesCancelled(const std::vector<zen::Touch*>&) {
    settle(0);
}

// Springs back first, then turns if the swipe was long enough. With a threshold of 10, d = 40
// (finger moved right) goes left, d = -40 goes right, and d = 6 or exactly 10 stays and restores
// the arrows.
void ShopView::settle(float d) {
    onBtnPageBack(nullptr);
    if (d > kSwipeDistance)
        onBtnLeft(nullptr);
    else if (d < -kSwipeDistance)
        onBtnRight(nullptr);
    else
        hideArrowLeftOrRight();
}
