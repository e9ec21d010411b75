// The review screen.
#include "view/ReviewView.h"

#include "AdviewHelperX.h"
#include "common/Button.h"
#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/MenuView.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

// Builds a screen with a text and two buttons over a background picture. One button opens the
// store and, when a review is due, refreshes the stored review time and saves it; the other
// cross-fades to a newly built menu scene.
zen::Scene* ReviewView::createScene() {
    return sceneWith(ReviewView::create());
}

ReviewView* ReviewView::create() {
    return zen::createAutoreleased<ReviewView>();
}

bool ReviewView::init() {
    if (!BaseLayer::init()) return false;
    // The text stands on the panel drawn into this picture.
    addBackground("game/info_bg.png");
    const float w = winSize.width, h = winSize.height;
    // The text wraps inside a box of two thirds of the window each way, centred 30 points above
    // the middle.
    zen::Label* text =
        zen::Label::create(Lang::r_l_menu_review_desp, "fonts/hylxtj.ttf", 16,
                           zen::Size(2 * w / 3, 2 * h / 3), zen::HAlign::CENTER, zen::VAlign::CENTER);
    text->setPosition(w / 2, h / 2 + 30);
    addChild(text);
    const bool zh = Singleton<GameInfo>::instance()->isZH();
    // A button that could not be created is left out, and the rest of the screen is still built.
    if (Button* review = Button::createButton(zh ? "btn_to_review_01.png" : "btn_to_review_01_en.png",
                                              zh ? "btn_to_review_02.png" : "btn_to_review_02_en.png", this,
                                              BUTTON_HANDLER(ReviewView::onBtnToReview), nullptr)) {
        review->setPosition(w / 2, 105);
        addChild(review, 1);
    }
    if (Button* back = Button::createButton("selector/back_01.png", "selector/back_02.png", this,
                                            BUTTON_HANDLER(ReviewView::onBtnBack), nullptr)) {
        back->setPosition(40, 44);
        addChild(back, 1);
    }
    return true;
}

void ReviewView::onBtnToReview(void*) {
    AdviewHelperX::sharedHelper()->openStore();
    GameInfo* info = Singleton<GameInfo>::instance();
    // Pressing the button before a review is due leaves the stored time as it was and writes
    // nothing.
    if (info->isShouldReviewTime()) {
        info->refreshLastReviewTime();
        info->saveData();
    }
}

void ReviewView::onBtnBack(void*) {
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(0.2f, MenuView::createScene()));
}
