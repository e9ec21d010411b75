// The game selector.
#include "view/GameSelector.h"

#include <algorithm>

#include "AdviewHelperX.h"
#include "TextureManager.h"
#include "common/Button.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "common/Task.h"
#include "engine/zen.h"
#include "view/CheckPoint.h"
#include "view/ConfirmDiag.h"
#include "view/MenuView.h"
#include "view/SelectorPage.h"
#include "view/ShopView.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
// Each game is started only once its scene exists.

namespace {

// Lays the games out as tiles on pages, tells taps from swipes, starts the tapped game and shows
// the notices due on entry. A touch runs from onTouchesBegan, which notes the starting point and
// an open tile, to touchEnded, which calls toCheckPoint or turns the page. Notices start as
// delayed tasks from onEntryTransitionFinished and share the one confirm dialog, so each asks
// waitForDiag first; steps that find it busy sit in afterDiag until doAfterDiag runs them. What
// has been shown is recorded in GameInfo.
constexpr int kTilesPerPage = 6;
constexpr int kTileTotal = 12;
// A touch that moves less than this horizontally is a tap.
constexpr float kTapDistance = 10;
constexpr float kLeaveSeconds = 0.3f;
constexpr float kPageSeconds = 0.6f;

GameInfo* info() {
    return Singleton<GameInfo>::instance();
}

}  // namespace

zen::Scene* GameSelector::createScene() {
    return sceneWith(GameSelector::create());
}

GameSelector* GameSelector::create() {
    return zen::createAutoreleased<GameSelector>();
}

GameSelector::GameSelector() : PagedView(kPageSeconds, true) {}

GameSelector::~GameSelector() {
    zen::releaseAndClear(checkPoints);
}

bool GameSelector::init() {
    if (!PagedView::init()) return false;
    const float w = winSize.width, h = winSize.height;
    checkPoints = new zen::ObjectArray<CheckPoint>();

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/selector_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg);
    }
    if (Button* back = Button::createButton("selector/back_01.png", "selector/back_02.png", this,
                                            BUTTON_HANDLER(GameSelector::onBtnBack), nullptr)) {
        back->setPosition(47, 44);
        addChild(back, 1);
    }
    if (Button* shop = Button::createButton("selector/shop_01.png", "selector/shop_02.png", this,
                                            BUTTON_HANDLER(GameSelector::onBtnShop), nullptr)) {
        const zen::Size size = shop->getContentSize();
        shop->setPosition(w - 4 - size.width / 2, h - 14 - size.height / 2);
        shop->setRotation(15);
        addChild(shop, 1);
        // The two turns cancel out, so the button swings between 15 and -15 degrees without
        // drifting.
        shop->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::RotateBy::create(0.5f, -30), zen::RotateBy::create(0.35f, 30)})));
    }
    if (Button* right = Button::createButton("shop/arrow_01.png", "shop/arrow_02.png", this,
                                             BUTTON_HANDLER(GameSelector::onBtnRight), nullptr)) {
        right->setPosition(w - 12 - right->getContentSize().width / 4, h / 2 + 6);
        right->setScale(0.7f);
        addChild(right, 1, Paging::kRightArrowTag);
    }
    if (Button* left = Button::createButton("shop/arrow_01.png", "shop/arrow_02.png", this,
                                            BUTTON_HANDLER(GameSelector::onBtnLeft), nullptr)) {
        left->setFlipX(true);
        left->setPosition(left->getContentSize().width / 4 + 12, h / 2 + 6);
        left->setScale(0.7f);
        addChild(left, 1, Paging::kLeftArrowTag);
    }

    // Whole pages, at least the two of placeholders' size, however many games the table holds.
    const int games = static_cast<int>(gameTable().size());
    // Rounds up to full pages: 13 games give (13 + 5) / 6 * 6 = 18 tiles, while 10 games stay at
    // 12.
    const int tileTotal = std::max(kTileTotal, (games + kTilesPerPage - 1) / kTilesPerPage * kTilesPerPage);
    SelectorPage* page = nullptr;
    for (int k = 0; k < tileTotal; ++k) {
        if (k % kTilesPerPage == 0) {
            page = SelectorPage::create(k / kTilesPerPage);
            addPage(page);
        }
        const int slot = k % kTilesPerPage;
        // Slots 0 to 2 form the upper row at x = 96, 219 and 342; slots 3 to 5 form the lower row,
        // shifted right, at 149, 272 and 395.
        const zen::Vec2 position =
            slot < 3 ? zen::Vec2(96 + 123 * slot, 245) : zen::Vec2(149 + 123 * (slot - 3), 100);
        // Check point ids start at 1, and an id without an entry in the game table becomes a
        // locked placeholder.
        CheckPoint* tile = CheckPoint::create(k + 1, position);
        page->addChild(tile);
        checkPoints->add(tile);
    }

    hideArrowLeftOrRight();
    TextureManager::shared()->setBaseLayer(this);
    return true;
}

void GameSelector::onBtnBack(void*) {
    zen::Director::shared().replaceScene(
        zen::CrossFadeTransition::create(kLeaveSeconds, MenuView::createScene()));
}

void GameSelector::onBtnShop(void*) {
    zen::Director::shared().replaceScene(
        zen::CrossFadeTransition::create(kLeaveSeconds, ShopView::createScene(2)));
}

bool GameSelector::onTouch(CheckPoint* tile, zen::Touch* touch) {
    const zen::Vec2 local = tile->convertToNodeSpace(touch->getLocation());
    const zen::Size size = tile->getContentSize();
    // The tile's origin is the centre of its picture, so the rectangle starts at minus half its
    // size: a picture 100 wide covers x from -50 to 50.
    return zen::Rect(-size.width / 2, -size.height / 2, size.width, size.height).containsPoint(local);
}

void GameSelector::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (touches.empty()) return;
    zen::Touch* touch = touches.front();
    touchStart = touch->getLocation();
    for (CheckPoint* tile : *checkPoints) {
        if (!onTouch(tile, touch)) continue;
        if (findGameDef(tile->getCheckPointId()) && tile->isOpened()) selectedId = tile->getCheckPointId();
        break;
    }
    hideArrows();
}

void GameSelector::onTouchesEnded(const std::vector<zen::Touch*>& touches) {
    if (!touches.empty()) touchEnded(touches.front());
}

void GameSelector::onTouchesCancelled(const std::vector<zen::Touch*>&) {
    // A touch taken away (a transition, the app leaving) puts the pages and arrows back at rest.
    hideArrowLeftOrRight();
    onBtnPageBack(nullptr);
}

void GameSelector::touchEnded(zen::Touch* touch) {
    const float d = touch->getLocation().x - touchStart.x;
    // Only the horizontal distance counts: 9 points either way is a tap, exactly 10 already turns
    // the page.
    if (d > -kTapDistance && d < kTapDistance) {
        for (CheckPoint* tile : *checkPoints) {
            if (!onTouch(tile, touch)) continue;
            const int id = tile->getCheckPointId();
            // A game that cannot start leaves the selector as it was, arrows included.
            if (id == selectedId && findGameDef(id) && tile->isOpened() && toCheckPoint(id)) return;
            break;
        }
    } else {
        onBtnPageBack(nullptr);
        // The pages follow the finger: dragging right does the same as the left arrow.
        if (d > 0)
            onBtnLeft(nullptr);
        else
            onBtnRight(nullptr);
        return;
    }
    hideArrowLeftOrRight();
    onBtnPageBack(nullptr);
}

bool GameSelector::hasGameScene(int id) {
    return findGameDef(id) != nullptr;
}

zen::Scene* GameSelector::createGameScene(int id) {
    const GameDef* game = findGameDef(id);
    if (!game) return nullptr;
    // Recorded before the scene is built, since code such as HintDiag's choice of gesture and
    // showRevalueHint reads the current game from the store.
    info()->setCheckPoint(id);
    Singleton<SoundUtils>::instance()->stopMusic();
    // The sheets have to be in the frame cache before createScene, so that the scene can find its
    // pictures by frame name.
    loadRes(id);
    return game->createScene();
}

bool GameSelector::toCheckPoint(int id) {
    zen::Scene* scene = createGameScene(id);
    if (!scene) return false;
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(kLeaveSeconds, scene));
    return true;
}

void GameSelector::loadRes(int id) {
    if (const GameDef* game = findGameDef(id))
        for (const char* sheet : game->sheets) zen::FrameCache::shared().loadSheet(sheet);
}

void GameSelector::releaseAllRes() {
    for (const GameDef& game : gameTable())
        for (const char* sheet : game.sheets) zen::FrameCache::shared().unloadSheet(sheet);
}

void GameSelector::startTask(float delay, Step step) {
    // The cast to the general selector type holds only because the call's target is this same
    // GameSelector.
    Task::create(this, delay, zen::Call::create(this, static_cast<zen::CallSelector>(step)))->start();
}

bool GameSelector::waitForDiag(Step step) {
    // False means the dialog is free and the caller goes on; after true the caller must return at
    // once, as its step is queued to run again.
    if (!ConfirmDiag::sharedDiag()->isShown()) return false;
    afterDiag.push_back(step);
    schedule(ZEN_TIMER(GameSelector::doAfterDiag));
    return true;
}

void GameSelector::doAfterDiag(float) {
    if (ConfirmDiag::sharedDiag()->isShown()) return;
    // Unscheduled and emptied before the steps run, because a step may call waitForDiag again,
    // which adds to afterDiag and restarts the timer. Looping over afterDiag itself would break
    // when it grows.
    unschedule(ZEN_TIMER(GameSelector::doAfterDiag));
    std::vector<Step> due;
    due.swap(afterDiag);
    // The first may put the dialog up again; the others then wait for it in turn.
    for (Step step : due) (this->*step)();
}

void GameSelector::onEntryTransitionFinished() {
    BaseLayer::onEntryTransitionFinished();
    GameInfo* store = info();
    // The pass-level text takes precedence over the added-stage notice. The delays set the order
    // with the review request at 0.1 s: the added-stage notice comes before it at 0.06 s, the
    // pass-level text after it at 0.15 s, waiting if the request is up.
    if (store->isShowPassHint())
        startTask(0.15f, &GameSelector::showPassHint);
    else if (store->getShowAddChristmasHint() == 3 || store->isShowAddChristmasHint())
        showAddChristmasHint();
    startTask(0.1f, &GameSelector::showRevalueHint);
    // Left until the transition has ended, because the scene being faded out may still draw from
    // these sheets.
    releaseAllRes();
}

void GameSelector::onExitTransitionStarted() {
    // Steps already queued or delayed test this flag first, so none opens the shared dialog over
    // the next scene.
    leaving = true;
    BaseLayer::onExitTransitionStarted();
}

void GameSelector::showPassHint() {
    if (leaving || waitForDiag(&GameSelector::showPassHint)) return;
    GameInfo* store = info();
    const int level = store->getGameLevel();
    // The opened stage's notice follows however this text is closed (its button or the back key).
    bool openedNoticeFollows = false;
    const auto chainOpenedNotice = [&] { openedNoticeFollows = store->isShowOpenChristmasHint(); };
    // Picks the text by the level reached: level 2 gives 0, level 3 gives 1, level 4 gives 2 and
    // level 5 gives 3, or 4 once everything is passed. The max keeps level 1 at 0 instead of -1.
    int index = 0;
    if (level == 5) {
        if (store->isPassAll()) {
            // Cleared so that the closing text comes once; later passes at level 5 use index 3.
            store->setPassAll(false);
            index = 4;
        } else {
            index = 3;
            chainOpenedNotice();
        }
    } else if (level == 4) {
        index = 2;
        chainOpenedNotice();
    } else {
        index = std::max(level - 2, 0);
    }
    ConfirmDiag::sharedDiag()->show(Lang::r_l_pass_level_hint[index], false, 16);
    // Has to come after show: waitForDiag queues a step only while the dialog is up, so asked
    // earlier it would drop the notice.
    if (openedNoticeFollows) waitForDiag(&GameSelector::showOpenChristmasHint);
    store->setShowPassHint(false);
    store->saveData();
}

void GameSelector::showAddChristmasHint() {
    startTask(0.06f, &GameSelector::doAddChristmasHint);
}

void GameSelector::doAddChristmasHint() {
    // Queues the delayed starter, not this method, so the retry comes 0.06 s after the dialog is
    // free.
    if (leaving || waitForDiag(&GameSelector::showAddChristmasHint)) return;
    GameInfo* store = info();
    ConfirmDiag::sharedDiag()->show(Lang::r_l_add_chistmas, false, 16);
    // The value 3 is left in place here and becomes 2 only in doOpenChristmasHint, so both notices
    // remain due if the second never gets shown.
    if (store->getShowAddChristmasHint() == 3) {
        // The notice of the opened stage follows when this one is closed, whichever way.
        waitForDiag(&GameSelector::showOpenChristmasHint);
    } else {
        store->setShowAddChristmasHint(2);
        store->saveData();
    }
}

void GameSelector::showOpenChristmasHint() {
    startTask(0.06f, &GameSelector::doOpenChristmasHint);
}

void GameSelector::doOpenChristmasHint() {
    if (leaving || waitForDiag(&GameSelector::showOpenChristmasHint)) return;
    GameInfo* store = info();
    ConfirmDiag::sharedDiag()->show(Lang::r_l_open_chistmas, false, 16);
    store->setShowOpenChristmasHint(false);
    if (store->getShowAddChristmasHint() == 3) store->setShowAddChristmasHint(2);
    store->saveData();
}

void GameSelector::showRevalueHint() {
    if (leaving || waitForDiag(&GameSelector::showRevalueHint)) return;
    GameInfo* store = info();
    // The request belongs to game 2: it is considered only while that is the check point last
    // recorded.
    if (store->getCheckPoint() != 2) return;
    const int level = store->getGameLevel();
    bool due = false;
    // Levels 2 and 4 have a flag each, so the request can come once at either level. The flag is
    // saved before the dialog opens, so closing it without an answer does not bring it back.
    if (level == 2 && store->isNeedRevalue() && !store->isShowedFirstRevalue()) {
        store->setShowedFirst(true);
        due = true;
    } else if (level == 4 && store->isNeedRevalue() && !store->isShowedSecondRevalue()) {
        store->setShowedSecond(true);
        due = true;
    }
    if (!due) return;
    store->saveData();
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    diag->show(Lang::r_l_revalue, true, 20);
    // Fits this question because waitForDiag found the dialog free above, so show was not ignored.
    // The selector is not retained by the dialog, which forgets it when the scene goes.
    diag->setConfirmCallBack(this, ZEN_CALL(GameSelector::onRevalueHint));
}

void GameSelector::onRevalueHint() {
    AdviewHelperX::sharedHelper()->openStore();
}
