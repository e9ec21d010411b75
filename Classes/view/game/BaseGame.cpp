// The game scene base: HUD, dialogs, skills, thrown items, pausable tasks and the song listener.
#include "view/game/BaseGame.h"

#include <algorithm>
#include <cstdio>

#include "AdviewHelperX.h"
#include "TextureManager.h"
#include "common/Burst.h"
#include "common/Button.h"
#include "common/CoinFlight.h"
#include "common/CountDown.h"
#include "common/CountUp.h"
#include "common/NumberPlate.h"
#include "common/PopLabel.h"
#include "common/Singleton.h"
#include "common/Task.h"
#include "common/TextOutline.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/transition.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/MagicInfo.h"

namespace {

const char* const kNumberFont = "fonts/hylxtj.ttf";
const char* const kTextFont = "fonts/hkhbt.ttf";
const zen::Color3 kRed(255, 0, 0);

zen::Scene* (*selectorScene)() = nullptr;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}
SoundUtils* sound() {
    return Singleton<SoundUtils>::instance();
}

// "%s:  %d" with a text and a number.
std::string formatLine(const char* name, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, Lang::r_l_game_p_p, name, value);
    return buffer;
}

Button* makeButton(const char* rest, const char* pressed, BaseGame* target, void (BaseGame::*handler)(void*),
                   void* data = nullptr) {
    return Button::createButton(rest, pressed, target, static_cast<BtnCallback>(handler), data);
}

}  // namespace

BaseGame::BaseGame() {
    tasks = zen::ObjectArray<Task>::create();
}

BaseGame::~BaseGame() = default;

bool BaseGame::init() {
    if (!BaseLayer::init()) return false;
    const float W = winSize.width, H = winSize.height;

    pauseBtn = makeButton("gameui/pause_01.png", "gameui/pause_02.png", this, &BaseGame::onBtnPause);
    if (pauseBtn) {
        zen::Size size = pauseBtn->getContentSize();
        pauseBtn->setPosition(size.width / 2 + 10, size.height / 2 + 10);
        addChild(pauseBtn, HUD_Z, PAUSE_BTN_TAG);
    }

    pauseDiag = createDiagLayer();
    if (zen::Sprite* bg = zen::Sprite::createWithFrameName("gameui/pause_bg.png")) {
        bg->setPosition(W / 2, 1.5f * H);
        pauseDiag->addChild(bg);
    }
    Button* selector =
        makeButton("gameui/selector_01.png", "gameui/selector_02.png", this, &BaseGame::onBtnSelector);
    if (selector) {
        selector->setPosition(W / 2, 1.5f * H);
        pauseDiag->addChild(selector);
        const float width = selector->getContentSize().width;
        if (Button* resume = makeButton("gameui/continue_01.png", "gameui/continue_02.png", this,
                                        &BaseGame::onBtnContinue)) {
            resume->setPosition(selector->getPositionX() - width - 20, selector->getPositionY());
            pauseDiag->addChild(resume);
        }
        if (Button* retry =
                makeButton("gameui/retry_01.png", "gameui/retry_02.png", this, &BaseGame::onBtnRestart)) {
            retry->setPosition(selector->getPositionX() + width + 20, selector->getPositionY());
            pauseDiag->addChild(retry);
        }
    }

    paused = false;
    coinCount = 0;
    initAddUpDiag();
    initFailDiag();

    comboAnim = Utils::getAnimate("hitef/combo", 4, 1);
    setCurMagic(store()->getMagicInfo());
    initSkillBtn();

    countDown = CountDown::create("gameui/watch.png", 120);
    if (countDown) {
        zen::Size size = countDown->getContentSize();
        countDown->setPosition(W - size.width / 2 - 15, H - size.height / 2 - 10);
        addChild(countDown, HUD_Z);
        countDown->setCallBack(this, ZEN_CALL(BaseGame::onTimeUp));
    }

    initFeedback();
    TextureManager::shared()->setBaseLayer(this);
    return true;
}

void BaseGame::onEntryTransitionFinished() {
    BaseLayer::onEntryTransitionFinished();
    onStage = true;
    CheckPointInfo* checkPoint = store()->getCurrentCheckPointInfo(getGameId());
    if (!checkPoint || !checkPoint->isShouldHint) {
        startGame();
        return;
    }
    // The field stands still behind the hint; only the layer's own timer runs, to bring the hint up
    // once this scene is the running one.
    startPending = true;
    Utils::pauseAndResumeAll(getParent() ? getParent() : this, true);
    resumeSchedulerAndActions();
    scheduleOnce(ZEN_TIMER(BaseGame::doShowHint), 0.01f);
    checkPoint->isShouldHint = false;
    saveData();
}

void BaseGame::doShowHint(float) {
    const GameDef* game = findGameDef(getGameId());
    HintDiag::sharedDiag()->show(game ? game->hintText() : "", this,
                                 zen::Call::create(this, ZEN_CALL(BaseGame::startGame)));
}

void BaseGame::startGame() {
    if (playing || over) return;
    playing = true;
    startPending = false;
    Utils::pauseAndResumeAll(getParent() ? getParent() : this, false);
    if (countDown) countDown->start();
    sound()->playGameBack(getSong());
    sound()->setListener(this);
    armSongMoments();
    onStartPlay();
}

void BaseGame::onFinish() {
    if (over) return;
    sound()->playGameBack(getSong());
    dropSongMoments();
    armSongMoments();
}

void BaseGame::addSongMoment(float seconds, std::function<void()> callback) {
    if (over) return;
    if (Task* task = startTask(seconds, std::move(callback))) songMoments.push_back(task);
}

void BaseGame::dropSongMoments() {
    for (Task* task : songMoments) {
        task->cancel();
        tasks->remove(task);
    }
    songMoments.clear();
}

void BaseGame::onTimeUp() {
    endRound(isClockToWin());
}

void BaseGame::addCoinCount() {
    if (!over) ++coinCount;
}

void BaseGame::endRound(bool hasWon) {
    if (over) return;
    over = true;
    won = hasWon;
    // Pause and skills lock for good; a press held on them is dropped.
    setHudEnabled(false);
    dropSongMoments();
    unscheduleAllSelectors();
    if (countDown) countDown->stop();
    sound()->removeListener();
    sound()->stopMusic();
    sound()->playGameEffect(static_cast<EFFECT_TYPE>(hasWon ? 0 : 1));
    touchStarts.clear();
    onRoundEnd(hasWon);
    if (!hasWon) {
        startTask(getFailDelay(), [this] { doShowEndDiag(); });
        return;
    }
    // The win is kept the moment it happens: leaving during the win pose loses nothing.
    // The score is taken before the progress moves on: some games score by the level they were played at.
    roundScore = computeScore(countDown ? countDown->getTimeUsed() : 0);
    store()->passCheckPoint(getGameId(), roundScore);
    store()->addCoin(coinCount);
    saveData();
    playWinPose();
}

void BaseGame::onRoundEnd(bool) {}

int BaseGame::computeScore(int timeUsed) {
    const GameDef* game = findGameDef(getGameId());
    if (!game || game->scoreBands.fast <= 0) return 0;
    return timeUsed <= game->scoreBands.fast ? 300 : timeUsed <= game->scoreBands.slow ? 200 : 100;
}

MUSIC_FILE BaseGame::getSong() const {
    const GameDef* game = findGameDef(getGameId());
    return game ? game->song : MUSIC_GAME1;
}

int BaseGame::getTallyTime() const {
    return countDown ? countDown->getTimeUsed() : 0;
}

void BaseGame::playWinPose() {
    startTallyTask();
}

void BaseGame::startTallyTask() {
    startTask(getTallyDelay(), [this] { doShowEndDiag(); });
}

void BaseGame::doShowEndDiag() {
    if (isEndDiagShown()) return;
    if (won)
        showAddUpDiag(getTallyTime(), roundScore, coinCount);
    else
        showFailDiag();
}

bool BaseGame::isEndDiagShown() const {
    return (addUpDiag && addUpDiag->isVisible()) || (failDiag && failDiag->isVisible());
}

void BaseGame::rememberTouchStarts(const std::vector<zen::Touch*>& touches) {
    for (zen::Touch* touch : touches) touchStarts[touch->getId()] = touch->getLocation();
}

bool BaseGame::takeTouchStart(zen::Touch* touch, zen::Vec2& start) {
    auto it = touchStarts.find(touch->getId());
    if (it == touchStarts.end()) return false;
    start = it->second;
    touchStarts.erase(it);
    return true;
}

void BaseGame::onTouchesCancelled(const std::vector<zen::Touch*>& touches) {
    for (zen::Touch* touch : touches) touchStarts.erase(touch->getId());
}

void BaseGame::onExit() {
    // A task keeps its node alive and would still run its action on it; a scene that leaves the stage
    // takes its unfired tasks with it.
    for (Task* task : *tasks) task->cancel();
    tasks->removeAll();
    songMoments.clear();
    if (TextureManager::shared()->getCurLayer() == this) TextureManager::shared()->setBaseLayer(nullptr);
    // The song watch holds the game without owning it: a game that leaves by any way stops hearing it.
    if (sound()->getListener() == this) sound()->removeListener();
    BaseLayer::onExit();
}

zen::Layer* BaseGame::createDiagLayer() {
    zen::Layer* diag = zen::ColorLayer::create(zen::Color4(0, 0, 0, 165), winSize.width, winSize.height * 2);
    diag->setVisible(false);
    addChild(diag, DIAG_Z);
    return diag;
}

void BaseGame::initSkillBtn() {
    const float H = winSize.height;
    zorvantSkill = store()->getMagicInfo(MAGIC_ZORVANT);
    sexyLadySkill = store()->getMagicInfo(MAGIC_SEXYLADY);

    zorvantBtn = makeButton("gameui/zorvant_01.png", "gameui/zorvant_02.png", this, &BaseGame::onBtnSkill,
                            zorvantSkill);
    sexyLadyBtn = makeButton("gameui/sexylady_01.png", "gameui/sexylady_02.png", this, &BaseGame::onBtnSkill,
                             sexyLadySkill);
    struct Slot {
        Button* button;
        MagicInfo* skill;
        int labelTag;
    };
    const Slot slots[] = {{zorvantBtn, zorvantSkill, MAGIC_ZORVANT},
                          {sexyLadyBtn, sexyLadySkill, MAGIC_SEXYLADY}};
    zen::Vec2 position;
    for (const Slot& slot : slots) {
        if (!slot.button) continue;
        zen::Size size = slot.button->getContentSize();
        if (slot.button == zorvantBtn) {
            position = zen::Vec2(size.width / 2 + 10, H / 2 + size.height / 2);
        } else {
            position = zen::Vec2(
                zorvantBtn ? zorvantBtn->getPositionX() : size.width / 2 + 10,
                (zorvantBtn ? zorvantBtn->getPositionY() : H / 2 + size.height / 2) - size.height - 15);
        }
        slot.button->setPosition(position);
        addChild(slot.button, HUD_Z);
        zen::Label* count = zen::Label::create("x5", kNumberFont, 25);
        count->setColor(kRed);
        count->setPosition(size.width + count->getContentSize().width / 2 + 5, size.height / 2);
        slot.button->addChild(count, 0, slot.labelTag);
        if (slot.skill)
            setSkillCountLabel(slot.button, slot.skill);
        else
            slot.button->setVisible(false);
    }
}

void BaseGame::setSkillCountLabel(Button* button, MagicInfo* skill) {
    auto* label = static_cast<zen::Label*>(button->getChildByTag(skill->getId()));
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "x%d", skill->count);
    label->setString(text);
}

zen::Sprite* BaseGame::addDiagPanel(zen::Layer* diag) {
    zen::Sprite* bg = zen::Sprite::createWithFrameName("gameui/addup_bg.png");
    if (!bg) return nullptr;
    bg->setPosition(winSize.width / 2, 1.5f * winSize.height);
    diag->addChild(bg);
    return bg;
}

void BaseGame::initAddUpDiag() {
    addUpDiag = createDiagLayer();
    zen::Sprite* bg = addDiagPanel(addUpDiag);
    if (!bg) return;
    const zen::Vec2 centre = bg->getPosition();
    const zen::Size bgSize = bg->getContentSize();

    if (Button* back =
            makeButton("selector/back_01.png", "selector/back_02.png", this, &BaseGame::onBtnSelector)) {
        back->setFlipX(true);
        back->setPosition(centre.x + bgSize.width / 2 - back->getContentSize().width,
                          centre.y - bgSize.height / 2);
        addUpDiag->addChild(back);
    }
    const char* title = store()->isZH() ? "gameui/win.png" : "gameui/win_en.png";
    if (zen::Sprite* win = zen::Sprite::createWithFrameName(title)) {
        win->setPosition(centre.x, centre.y + bgSize.height / 2);
        addUpDiag->addChild(win);
    }
    zen::Label* heading = zen::Label::create(Lang::r_l_gamelist, kTextFont, 30);
    heading->setColor(kRed);
    heading->setPosition(centre.x, centre.y + bgSize.height / 2 - heading->getContentSize().height / 2 - 30);
    addUpDiag->addChild(heading);

    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    float x = centre.x - 60;
    for (int i = 0; i < 3; ++i) {
        zen::Label* line = zen::Label::create(formatLine(names[i], 0), kTextFont, 20);
        line->setColor(kRed);
        line->setAnchorPoint(zen::Vec2(0, 1));
        const float half = line->getContentSize().height / 2;
        const float y = i == 0 ? centre.y + half + 15 : i == 1 ? centre.y : centre.y - half - 15;
        line->setPosition(x, y);
        addUpDiag->addChild(line, 0, i + 1);
    }
}

void BaseGame::initFailDiag() {
    failDiag = createDiagLayer();
    zen::Sprite* bg = addDiagPanel(failDiag);
    if (!bg) return;
    const zen::Vec2 centre = bg->getPosition();
    const zen::Size bgSize = bg->getContentSize();

    if (Button* selector =
            makeButton("gameui/selector_01.png", "gameui/selector_02.png", this, &BaseGame::onBtnSelector)) {
        selector->setPosition(centre.x - selector->getContentSize().width, centre.y - bgSize.height / 2);
        failDiag->addChild(selector);
    }
    if (Button* retry =
            makeButton("gameui/retry_01.png", "gameui/retry_02.png", this, &BaseGame::onBtnRestart)) {
        retry->setPosition(centre.x + retry->getContentSize().width, centre.y - bgSize.height / 2);
        failDiag->addChild(retry);
    }
    const char* title = store()->isZH() ? "gameui/fail.png" : "gameui/fail_en.png";
    if (zen::Sprite* fail = zen::Sprite::createWithFrameName(title)) {
        fail->setPosition(centre.x, centre.y + bgSize.height / 2);
        failDiag->addChild(fail);
    }
    zen::Label* text = zen::Label::create(Lang::r_l_fail, kTextFont, 20,
                                          zen::Size(bgSize.width * 3 / 4, bgSize.height * 2 / 3),
                                          zen::HAlign::CENTER, zen::VAlign::CENTER);
    text->setColor(kRed);
    text->setPosition(centre);
    failDiag->addChild(text, 0, 1);
}

bool BaseGame::isSkillZorvant(MagicInfo* skill) {
    return skill && skill->getId() == MAGIC_ZORVANT;
}

bool BaseGame::isSkillSexyLady(MagicInfo* skill) {
    return skill && skill->getId() == MAGIC_SEXYLADY;
}

bool BaseGame::isChick() {
    return curMagic && curMagic->getId() == MAGIC_CHICK;
}

void BaseGame::saveData() {
    store()->saveData();
}

void BaseGame::setCurMagic(MagicInfo* item) {
    curMagic = item;
}

void BaseGame::reduceSkill(MagicInfo* skill) {
    if (store()->spendMagic(skill)) {
        onSkillUsedUp(skill);
        return;
    }
    Button* button = isSkillZorvant(skill) ? zorvantBtn : sexyLadyBtn;
    if (button) setSkillCountLabel(button, skill);
}

void BaseGame::onSkillUsedUp(MagicInfo* skill) {
    skill->count = 0;
    Button* button = isSkillZorvant(skill) ? zorvantBtn : sexyLadyBtn;
    if (button) {
        button->setVisible(false);
        button->setBtnData(nullptr);
    }
    store()->removeMgicInfo(skill);
    // The press that spent the last use holds the skill until its effect has been applied.
    if (skill == zorvantSkill) zorvantSkill.reset();
    if (skill == sexyLadySkill) sexyLadySkill.reset();
}

void BaseGame::onBtnSkill(void* sender) {
    auto* skill = static_cast<MagicInfo*>(sender);
    if (!skill || !isPlaying() || paused) return;
    // The skill must outlive its removal from the store until its effect has been applied.
    zen::Retained<MagicInfo> held(skill);
    reduceSkill(skill);
    if (isSkillSexyLady(skill)) applyClockSkill(skill);
    onBtnUseSkill(skill);
    saveData();
}

void BaseGame::applyClockSkill(MagicInfo* skill) {
    if (!countDown) return;
    int seconds = -skill->attack;
    // Where the clock counts down to a win the skill brings the win nearer, but never to 0 at once.
    if (isClockToWin()) seconds = std::max(0, std::min(skill->attack, countDown->getTimeLeft() - 1));
    if (seconds == 0) return;
    countDown->reduceTime(seconds);
    showClockChange(-seconds);
}

void BaseGame::showClockChange(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%+d", seconds);
    zen::Label* label = zen::Label::create(text, kNumberFont, 25);
    label->setColor(seconds > 0 ? zen::Color3(40, 200, 60) : kRed);
    markNumber(label);
    const zen::Vec2 at = countDown->getPosition();
    label->setPosition(at.x, at.y - countDown->getContentSize().height / 2 - 10);
    addChild(label, HUD_Z);
    label->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::MoveBy::create(1.0f, zen::Vec2(0, 30)), zen::FadeOut::create(1.0f)}),
         zen::Call::create([](zen::Node* node) {
             // The label runs the action that calls us: it stays alive until the frame ends.
             node->retain();
             node->autorelease();
             node->removeFromParent(true);
         })}));
}

void BaseGame::reduceMagic() {
    MagicInfo* item = store()->getMagicInfo();
    if (!item || item->getId() == MAGIC_CHICK) return;
    item->retain();
    if (store()->spendMagic(item)) {
        setCurMagic(store()->getMagicInfo());
        onMagicUsedUp();
    }
    item->release();
    saveData();
}

void BaseGame::onMagicUsedUp() {}

void BaseGame::setHudEnabled(bool enabled) {
    for (Button* button : {pauseBtn, zorvantBtn, sexyLadyBtn}) {
        if (!button) continue;
        const bool on = enabled && !over;
        button->setEnable(on);
        // A finger held on a button while the game pauses or ends must not fire it later.
        if (!on) button->cancelPress();
    }
}

void BaseGame::onBtnPause(void*) {
    if (paused || over || !onStage || startPending) return;
    // The dialog takes the screen, as a system dialog would: every finger down is cancelled while the
    // game still hears it, and its later moves and lift go nowhere, so nothing it began outlives the pause.
    zen::Director::shared().getTouchDispatcher().cancelAll();
    paused = true;
    sound()->setPause(true);
    setHudEnabled(false);

    Utils::pauseAndResumeAll(this, true);
    for (Task* task : *tasks) task->pause();

    sound()->removeListener();
    sound()->pauseMusic();

    // The dialog belongs to the paused tree but must slide in.
    Utils::pauseAndResumeAll(pauseDiag, false);
    slideDiagIn(pauseDiag, 0.15f, 1.2f);
    AdviewHelperX::sharedHelper()->showInterstitial();
}

void BaseGame::onBtnContinue(void*) {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    if (!paused) return;
    paused = false;
    setHudEnabled(true);

    Utils::pauseAndResumeAll(this, false);
    for (Task* task : *tasks) task->resume();

    sound()->setPause(false);
    sound()->resumeMusic();
    sound()->setListener(this);

    pauseDiag->stopAllActions();
    pauseDiag->runAction(zen::Sequence::create(
        {zen::EaseIn::create(zen::MoveTo::create(0.15f, zen::Vec2(0, 0)), 1.5f), zen::Hide::create()}));
}

void BaseGame::onBackKey() {
    if (HintDiag::sharedDiag()->isShow()) return;
    onBtnPause(nullptr);
}

void BaseGame::onBtnSelector(void*) {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    sound()->setPause(false);
    if (!selectorScene) return;
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(0.3f, selectorScene()));
    sound()->playMenuBack();
}

void BaseGame::setSelectorScene(zen::Scene* (*create)()) {
    selectorScene = create;
}

zen::Scene* BaseGame::createRetryScene() {
    const GameDef* game = findGameDef(getGameId());
    return game && game->createScene ? game->createScene() : nullptr;
}

void BaseGame::onBtnRestart(void*) {
    restartGame(createRetryScene());
}

void BaseGame::restartGame(zen::Scene* scene) {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    if (!scene) return;
    zen::Director::shared().replaceScene(zen::TileFadeTransition::create(0.8f, scene));
}

void BaseGame::slideDiagIn(zen::Layer* diag, float seconds, float rate) {
    diag->stopAllActions();
    diag->setPosition(0, 0);
    diag->setVisible(true);
    diag->runAction(zen::EaseIn::create(zen::MoveTo::create(seconds, zen::Vec2(0, -winSize.height)), rate));
}

void BaseGame::showFailDiag() {
    over = true;
    setHudEnabled(false);
    slideDiagIn(failDiag, 0.3f, 1.5f);
    saveData();
}

void BaseGame::showAddUpDiag(int time, int score, int coins) {
    over = true;
    setHudEnabled(false);
    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    const int values[] = {time, score, coins};
    for (int i = 0; i < 3; ++i)
        if (auto* line = static_cast<zen::Label*>(addUpDiag->getChildByTag(i + 1)))
            line->setString(formatLine(names[i], values[i]));
    slideDiagIn(addUpDiag, 0.3f, 1.5f);
    celebrateTally(values);
    saveData();
}

Task* BaseGame::startTask(float delay, std::function<void()> callback) {
    return startTask(delay, zen::Call::create(std::move(callback)));
}

Task* BaseGame::startTask(float delay, zen::FiniteTimeAction* action) {
    Task* task = Task::create(this, delay, action);
    if (!task) return nullptr;
    tasks->add(task);
    task->start();
    // A task started while the game stands still waits for it to continue.
    if (paused) task->pause();
    return task;
}

void BaseGame::addCoinCount(zen::Node* coin) {
    if (over) return;
    addCoinCount();
    sound()->playActionEffect(SOUND_COIN);
    if (!coin || !coinLabel) return;
    const zen::Size size = coin->getContentSize();
    const zen::Vec2 from = coin->convertToWorldSpace(zen::Vec2(size.width / 2, size.height / 2));
    const zen::Vec2 to =
        coinLabel->convertToWorldSpace(zen::Vec2(-12, coinLabel->getContentSize().height / 2));
    const int count = coinCount;
    coinflight::fly(this, from, to, HUD_Z, [this, count]() {
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        coinLabel->setString(text);
        pop::bounce(coinLabel);
    });
}

void BaseGame::playHitFeedback(zen::Vec2 at, zen::Node* counter, int points) {
    Burst::play(this, at, HUD_Z - 1, zen::Color3(255, 170, 40), 12, 46);
    // After the round's jingle a late landing stays quiet.
    if (!over) sound()->playActionEffect(SOUND_HIT);
    pop::bounce(counter);
    if (points <= 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    pop::popText(this, zen::Vec2(at.x, at.y + 26), HUD_Z - 1, text,
                 points > 1 ? zen::Color3(255, 90, 200) : zen::Color3(255, 230, 60),
                 points > 1 ? 30.0f : 24.0f);
}

void BaseGame::playMissFeedback(zen::Vec2 at, zen::Node* counter, const char* popText, int effect) {
    Burst::play(this, at, HUD_Z - 1, zen::Color3(200, 210, 230), 7, 28);
    pop::bounce(counter);
    if (counter && popText) {
        const zen::Size size = counter->getContentSize();
        pop::popText(this, counter->convertToWorldSpace(zen::Vec2(size.width / 2, size.height)), HUD_Z - 1,
                     popText, zen::Color3(255, 60, 60));
    }
    if (effect < 0) {
        const GameDef* game = findGameDef(getGameId());
        effect = game ? game->missSound : SOUND_BONK;
    }
    if (!over) sound()->playActionEffect(static_cast<ACTION_SOUND>(effect));
}

void BaseGame::playThrowFeedback(zen::Node* counter) {
    pop::bounce(counter);
    if (!over) sound()->playActionEffect(SOUND_THROW);
}

void BaseGame::markNumber(zen::Label* label, const char* iconFrame) {
    TextOutline::attach(label, iconFrame);
}

void BaseGame::initFeedback() {
    if (countDown) markNumber(countDown->getLabel());
    for (Button* button : {zorvantBtn, sexyLadyBtn}) {
        if (!button) continue;
        for (int tag : {MAGIC_ZORVANT, MAGIC_SEXYLADY}) {
            auto* count = dynamic_cast<zen::Label*>(button->getChildByTag(tag));
            if (!count) continue;
            markNumber(count);
            NumberPlate::attach(count);
        }
    }
    for (zen::Layer* diag : {addUpDiag}) {
        if (!diag) continue;
        for (int tag = 1; tag <= 3; ++tag) markNumber(dynamic_cast<zen::Label*>(diag->getChildByTag(tag)));
    }
    // The round's coins, at the top in the middle, on a plate with the coin's icon.
    coinLabel = zen::Label::create("0", kNumberFont, 20);
    coinLabel->setColor(zen::Color3(255, 214, 40));
    coinLabel->setAnchorPoint(zen::Vec2(0, 0.5f));
    coinLabel->setPosition(winSize.width / 2 - 2, winSize.height - 16);
    markNumber(coinLabel, coinflight::FRAME);
    if (NumberPlate* plate = NumberPlate::attach(coinLabel)) plate->setLeftReach(26);
    addChild(coinLabel, HUD_Z);
}

void BaseGame::celebrateTally(const int values[3]) {
    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    // The panel has slid in after 0.3 s; then each line counts up in turn. The labels say their numbers
    // at once; what counts is a twin drawn over them.
    for (int i = 0; i < 3; ++i) {
        auto* line = dynamic_cast<zen::Label*>(addUpDiag->getChildByTag(i + 1));
        if (!line) continue;
        const char* name = names[i];
        CountUp::overLabel(line, 0.3f + 0.35f * static_cast<float>(i), 0.6f, 0, values[i],
                           [name](int value) { return formatLine(name, value); });
    }
    // Sparks round the panel, one burst after another, all in the dialog so they slide with it.
    const zen::Vec2 centre(winSize.width / 2, 1.5f * winSize.height);
    const zen::Vec2 spots[] = {{-130, 70}, {130, 70},  {-150, -40}, {150, -40},
                               {0, 105},   {-90, -90}, {90, -90}};
    const zen::Color3 tints[] = {{255, 210, 40}, {255, 90, 120}, {120, 220, 255}, {140, 255, 120}};
    // Winning game 5 passes the level: a second round of sparks.
    const int bursts = getGameId() == 5 ? 14 : 7;
    for (int k = 0; k < bursts; ++k) {
        const zen::Vec2 at(centre.x + spots[k % 7].x, centre.y + spots[k % 7].y + (k >= 7 ? 20.0f : 0.0f));
        const zen::Color3 tint = tints[k % 4];
        zen::Layer* diag = addUpDiag;
        diag->runAction(zen::Sequence::create(
            {zen::Delay::create(0.3f + 0.18f * static_cast<float>(k)),
             zen::Call::create([diag, at, tint]() { Burst::play(diag, at, 5, tint, 14, 60); })}));
    }
    // The title springs.
    for (zen::Node* child : addUpDiag->getChildren()) {
        auto* title = dynamic_cast<zen::Sprite*>(child);
        if (!title || title->getFrameName().compare(0, 10, "gameui/win") != 0) continue;
        title->runAction(zen::Sequence::create(
            {zen::Delay::create(0.3f), zen::Call::create([title]() { pop::bounce(title); })}));
    }
}
