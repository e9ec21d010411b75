// The title screen.
#include "view/MenuView.h"

#include "AdviewHelperX.h"
#include "common/Button.h"
#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/ConfirmDiag.h"
#include "view/GameSelector.h"
#include "view/MoreGame.h"
#include "view/ReviewView.h"
#include "view/ShopView.h"
#include "view/data/GameInfo.h"

namespace {

// Builds the title screen and sends its buttons to the other screens: init lays out the pictures
// from what GameInfo reports, and each button handler passes a newly created scene to leaveTo. The
// ready flag links the overrides: it is false from init until the entry transition ends, and a
// back key pressed before that is dropped. Whether a badge shows is decided once, in init, so a
// changed reminder appears only on a newly built menu.
constexpr float kLeaveSeconds = 0.3f;

// The four button handlers share this, so they fade alike. The menu is replaced, not kept
// underneath, and MoreGame comes back by creating a new one.
void leaveTo(zen::Scene* scene) {
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(kLeaveSeconds, scene));
}

}  // namespace

zen::Scene* MenuView::createScene() {
    return sceneWith(MenuView::create());
}

MenuView* MenuView::create() {
    return zen::createAutoreleased<MenuView>();
}

bool MenuView::init() {
    if (!BaseLayer::init()) return false;
    ready = false;
    GameInfo* info = Singleton<GameInfo>::instance();
    const float w = winSize.width, h = winSize.height;

    if (zen::Sprite* bg =
            zen::Sprite::createWithFile(info->isZH() ? "game/menu_bg.png" : "game/menu_bg_en.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg);
    }
    if (Button* start = Button::createButton("menu/start_01.png", "menu/start_02.png", this,
                                             BUTTON_HANDLER(MenuView::onBtnStart), nullptr)) {
        start->setPosition(267, 43);
        addChild(start);
    }
    if (Button* shop = Button::createButton("menu/shop_01.png", "menu/shop_02.png", this,
                                            BUTTON_HANDLER(MenuView::onBtnShop), nullptr)) {
        shop->setPosition(42, 59);
        addChild(shop);
    }
    zen::Label* version = zen::Label::create("1.1.6", "fonts/hylxtj.ttf", 16);
    const zen::Size versionSize = version->getContentSize();
    // Positions are centres, so half the label's size is taken into account to leave a margin of
    // 10 on the right and 5 below. In a window 480 wide, a label 40 wide gets x = 480 - 20 - 10 =
    // 450 and ends at 470.
    version->setPosition(w - versionSize.width / 2 - 10, versionSize.height / 2 + 5);
    addChild(version);

    if (Button* review = Button::createButton("btn_review_01.png", "btn_review_02.png", this,
                                              BUTTON_HANDLER(MenuView::onBtnReview), nullptr)) {
        review->setPosition(446, 59);
        addChild(review);
        const zen::Size size = review->getContentSize();
        // The badge goes a quarter of the button's size right of and above its centre: for a 60 x
        // 60 button at (446, 59) that is (458, 74). It is a child of the layer, so it would not
        // follow a button that is moved later.
        if (info->isShouldReviewTime())
            addBadge(review->getPositionX() + size.width / 4 - 3, review->getPositionY() + size.height / 4);
    }
    if (Button* more = Button::createButton("btn_more_01.png", "btn_more_02.png", this,
                                            BUTTON_HANDLER(MenuView::onBtnMore), nullptr)) {
        more->setPosition(446, 132);
        addChild(more);
        const zen::Size size = more->getContentSize();
        if (info->isShouldMoreTime())
            addBadge(more->getPositionX() + size.width / 4 - 5, more->getPositionY() + size.height / 4 + 5);
    }
    return true;
}

void MenuView::addBadge(float x, float y) {
    zen::Sprite* badge = zen::Sprite::createWithFrameName("msg_01.png");
    if (!badge) return;
    badge->setPosition(x, y);
    addChild(badge);
    // One pulse lasts 0.7 s: 0.3 s down to scale 0.9 and opacity 229, then 0.4 s back to 1.0 and
    // 255. It ends at the full values, so the next round starts without a jump.
    badge->runAction(zen::RepeatForever::create(zen::Sequence::create({
        zen::Spawn::create({zen::ScaleTo::create(0.3f, 0.9f), zen::FadeTo::create(0.3f, 229)}),
        zen::Spawn::create({zen::ScaleTo::create(0.4f, 1.0f), zen::FadeTo::create(0.4f, 255)}),
    })));
}

void MenuView::onEntryTransitionFinished() {
    BaseLayer::onEntryTransitionFinished();
    ready = true;
    AdviewHelperX::sharedHelper()->showAd();
    // Progress that cannot be kept is told once a run, on the first menu, and play goes on.
    if (const char* notice = Singleton<GameInfo>::instance()->takeStoreNotice())
        ConfirmDiag::sharedDiag()->show(notice, false, 16);
}

void MenuView::onBackKey() {
    if (!ready) return;
    BaseLayer::onBackKey();
}

void MenuView::onBtnStart(void*) {
    leaveTo(GameSelector::createScene());
}

void MenuView::onBtnShop(void*) {
    leaveTo(ShopView::createScene(1));
}

void MenuView::onBtnReview(void*) {
    leaveTo(ReviewView::createScene());
}

void MenuView::onBtnMore(void*) {
    leaveTo(MoreGame::createScene());
}
