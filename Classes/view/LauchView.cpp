// The launch scene: credit, loading, fade to the main menu.
#include "view/LauchView.h"

#include "AdviewHelperX.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/zen.h"
#include "view/ConfirmDiag.h"
#include "view/HintDiag.h"
#include "view/MenuView.h"
#include "view/WeiboDiag.h"
#include "view/data/GameInfo.h"

namespace {

// Runs the start of the app as one chain: init loads two sheets and starts the credit, the end of
// the credit's action sequence calls onLoading, and that loads the rest in a single blocking call
// before it replaces the scene with the menu. loadAll is static and uses no layer state, so it
// does not need this scene.
const char* const kSharedSheets[] = {
    "game/level1.plist",  "game/level12.plist", "game/level13.plist", "game/level3.plist",
    "game/level32.plist", "game/ui.plist",      "game/ui2.plist",     "game/ui3.plist",
};

// The card sits a little above the centre: its mark above the credit's line, which stays centred.
constexpr float kCardRise = 22;

}  // namespace

zen::Scene* LauchView::createScene() {
    return sceneWith(LauchView::create());
}

LauchView* LauchView::create() {
    return zen::createAutoreleased<LauchView>();
}

bool LauchView::init() {
    if (!BaseLayer::init()) return false;
    zen::FrameCache::shared().loadSheet("game/gcommon.plist");
    zen::FrameCache::shared().loadSheet("game/ui.plist");
    onThankFinish(0);
    return true;
}

void LauchView::onThankFinish(float) {
    // The studio's card with its mark; the credit's line is written on it and both fade in together.
    if (zen::Sprite* card = zen::Sprite::createWithFile("game/studio_card.png")) {
        card->setPosition(winSize.width / 2, winSize.height / 2 + kCardRise);
        card->setOpacity(0);
        addChild(card);
        card->runAction(zen::FadeIn::create(0.2f));
    }
    zen::Label* credit = zen::Label::create("Quillmore Studio", "fonts/hylxtj.ttf", 24);
    credit->setPosition(winSize.width / 2, winSize.height / 2);
    credit->setOpacity(0);
    addChild(credit);
    // The call comes last, so loading begins about 0.4 s in (0.2 fade plus 0.2 delay), with the
    // credit already fully opaque while loadAll holds up the frame.
    credit->runAction(zen::Sequence::create({
        zen::FadeIn::create(0.2f),
        zen::Delay::create(0.2f),
        zen::Call::create(this, ZEN_CALL(LauchView::onLoading)),
    }));
}

void LauchView::onLoading() {
    // Has to finish before the menu scene is created, because MenuView::init reads GameInfo, which
    // is set up in here.
    loadAll();
    zen::Director::shared().replaceScene(
        zen::FadeColorTransition::create(1.2f, MenuView::createScene(), zen::Color3(255, 255, 255)));
}

void LauchView::loadAll() {
    AdviewHelperX::sharedHelper()->hideWaiting();
    for (const char* sheet : kSharedSheets) zen::FrameCache::shared().loadSheet(sheet);
    Singleton<SoundUtils>::instance()->initValues();
    GameInfo* info = Singleton<GameInfo>::instance();
    info->initValues();
    ConfirmDiag::sharedDiag();
    WeiboDiag::sharedDiag();
    HintDiag::sharedDiag();
    zen::TextureCache& textures = zen::TextureCache::shared();
    // MenuView::init picks its background by the same test and names; keep both in step, or this
    // preloads a picture the menu does not use.
    textures.load(info->isZH() ? "game/menu_bg.png" : "game/menu_bg_en.png");
    textures.load("game/selector_bg.png");
    textures.load("game/shop_bg.png");
    Singleton<SoundUtils>::instance()->playMenuBack();
}
