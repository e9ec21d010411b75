// The more-games screen.
#include "view/MoreGame.h"

#include "common/Button.h"
#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/MenuView.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

// Shows a fixed message over a background picture, with a back button as the way out. init builds
// the layer, and onBtnBack settles the reminder that GameInfo keeps before it cross-fades to a new
// menu.
zen::Scene* MoreGame::createScene() {
    return sceneWith(MoreGame::create());
}

MoreGame* MoreGame::create() {
    return zen::createAutoreleased<MoreGame>();
}

bool MoreGame::init() {
    if (!BaseLayer::init()) return false;
    // The text stands on the panel drawn into this picture.
    addBackground("game/info_bg.png");
    const float w = winSize.width, h = winSize.height;
    zen::Label* text = zen::Label::create(Lang::r_l_more_game, "fonts/hylxtj.ttf", 14,
                                          zen::Size(0.75f * w, h), zen::HAlign::CENTER, zen::VAlign::CENTER);
    text->setPosition(w / 2, h / 2);
    addChild(text);
    if (Button* back = Button::createButton("selector/back_01.png", "selector/back_02.png", this,
                                            BUTTON_HANDLER(MoreGame::onBtnBack), nullptr)) {
        back->setPosition(40, 44);
        // Order 1 keeps the button above the text, whose box is as tall as the window.
        addChild(back, 1);
    }
    return true;
}

void MoreGame::onBtnBack(void*) {
    GameInfo* info = Singleton<GameInfo>::instance();
    // Done before the menu is created below: MenuView::init asks the same question to decide on
    // its badge, so the other order would show the reminder again.
    if (info->isShouldMoreTime()) {
        info->refreshLastMoreTime();
        info->saveData();
    }
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(0.2f, MenuView::createScene()));
}
