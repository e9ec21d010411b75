// The game scene base: HUD, dialogs, skills, thrown items, pausable tasks and the song listener.
#include "view/game/BaseGame.h"

#include <algorithm>
#include <cstdio>

#include "AdviewHelperX.h"
#include "TextureManager.h"
#include "common/Button.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/Task.h"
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
#include "view/game/GameHud.h"
#include "view/game/GoalHint.h"

namespace {

const char* const kTextFont = "fonts/hkhbt.ttf";
const zen::Color3 kRed(255, 0, 0);

// One factory shared by every game scene. It stays null until setSelectorScene stores one, and
// until then onBtnSelector leaves the current scene in place.
zen::Scene* (*selectorScene)() = nullptr;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}
SoundUtils* sound() {
    return Singleton<SoundUtils>::instance();
}

Button* makeButton(const char* rest, const char* pressed, BaseGame* target,
                   void (BaseGame::*handler)(void*)) {
    return GameHud::makeButton(rest, pressed, target, handler);
}

}  // namespace

// The task list is created here and not in init, so startTask has a list to add to from the start.
// The HUD receives a reference to a game that is not yet initialised; its widgets come later, in
// init.
BaseGame::BaseGame() : hud(std::make_unique<GameHud>(*this)) {
    tasks = zen::ObjectArray<Task>::create();
}

// Defaulted in this file because GameHud.h is included here: deleting the HUD needs its complete
// type.
BaseGame::~BaseGame() = default;

// The order matters. The tally dialog must exist before its numbers are marked, the two skills
// must be fetched before the HUD is built from them, and the clock is read from the HUD only after
// that build. A missing picture or clock is tolerated; only a failing base layer makes this return
// false.
bool BaseGame::init() {
    if (!BaseLayer::init()) return false;
    const float W = winSize.width, H = winSize.height;

    hud->buildPauseBtn();

    pauseDiag = createDiagLayer();
    if (zen::Sprite* bg = zen::Sprite::createWithFrameName("gameui/pause_bg.png")) {
        bg->setPosition(W / 2, 1.5f * H);
        pauseDiag->addChild(bg);
    }
    // This button is the middle of the row and the other two are placed from it, one button width
    // plus 20 to each side: with a width of 80 their centres lie 100 away. Without it the dialog
    // gets no buttons.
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
    zorvantSkill = store()->getMagicInfo(MAGIC_ZORVANT);
    sexyLadySkill = store()->getMagicInfo(MAGIC_SEXYLADY);
    hud->build(zorvantSkill, sexyLadySkill);
    GameHud::markTallyNumbers(addUpDiag);

    countDown = hud->getClock();
    if (countDown) countDown->setCallBack(this, ZEN_CALL(BaseGame::onTimeUp));
    TextureManager::shared()->setBaseLayer(this);
    return true;
}

// Play begins only once the entry transition is over. Either the round starts at once, or a hint
// comes first and the hint's call starts it. The hint flag is cleared and saved before the hint
// appears, so the next visit goes straight to play. onStage opens the way for onBtnPause, which
// refuses until then.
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

// Passes startGame to the hint as a call. Until that call runs, startPending stays true and keeps
// the pause dialog away. A game without a definition gets an empty hint text.
void BaseGame::doShowHint(float) {
    const GameDef* game = findGameDef(getGameId());
    HintDiag::sharedDiag()->show(game ? game->hintText() : "", this,
                                 zen::Call::create(this, ZEN_CALL(BaseGame::startGame)));
}

// Takes effect once per scene: a repeated call, or one after the round has ended, returns at once.
// The song starts before its moments are armed because their delays are plain timers that count
// from this point. The resume undoes the standstill set up for the hint.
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
    showGoal();
}

// The goal text is a printf pattern filled with getGoalNumber, so both language versions must
// accept that one argument. Entry 1 is Chinese and entry 0 serves all else. A missing text means
// no banner, and a result over 159 bytes is cut off.
void BaseGame::showGoal() {
    const GameDef* game = findGameDef(getGameId());
    const char* text = game ? game->goalText[store()->isZH() ? 1 : 0] : nullptr;
    if (!text) return;
    char line[160];
    std::snprintf(line, sizeof line, text, getGoalNumber());
    goal::showBanner(this, line);
}

// Replays the song when it ends during a round. Moments left from the previous pass are cancelled
// before new ones are armed; otherwise old and new timers would run side by side, out of step with
// the music.
void BaseGame::onFinish() {
    if (over) return;
    sound()->playGameBack(getSong());
    dropSongMoments();
    armSongMoments();
}

// A moment is an ordinary task noted in a second list. Being in the task list it pauses, resumes
// and dies with the others, while songMoments lets dropSongMoments cancel just these.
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

// The same clock serves two kinds of game: where isClockToWin holds, lasting until zero wins the
// round, elsewhere running out of time loses it.
void BaseGame::onTimeUp() {
    endRound(isClockToWin());
}

void BaseGame::addCoinCount() {
    if (!over) ++coinCount;
}

// The single way a round is decided. The over flag is set first, so a second result arriving from
// a callback or a late hit is ignored. Only song moments are cancelled here; other tasks keep
// running, and the delayed end dialog is itself a task. A loss waits getFailDelay and shows the
// fail dialog; a win is scored and saved, then goes through playWinPose to the tally.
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
    // Forgets fingers still down, so lifting one after the end finds no start in takeTouchStart
    // and cannot complete a gesture.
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

zen::Label* BaseGame::getCoinLabel() const {
    return hud->getCoinLabel();
}

// Both limits are inclusive. With bands of 60 and 90 seconds, 60 gives 300, 61 to 90 give 200 and
// 91 gives 100. A fast limit of 0 or less marks a game without time scoring, which returns 0.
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

// With no pose to play, the tally countdown starts at once. endRound reaches the tally only
// through this call, so a replacement must itself lead to startTallyTask or doShowEndDiag, or the
// dialog never appears.
void BaseGame::playWinPose() {
    startTallyTask();
}

void BaseGame::startTallyTask() {
    startTask(getTallyDelay(), [this] { doShowEndDiag(); });
}

// Does nothing if either end dialog is already up, so a second trigger cannot refill it or restart
// its slide. The score shown is the one endRound stored, not a new calculation.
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

// Reads and removes the start in one step, so each touch can be used once. On false, `start` is
// left unchanged; that happens for a finger never recorded, cancelled, already taken or cleared by
// endRound.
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
    // These tasks were cancelled by the loop above, since each moment is also in the task list;
    // only the pointers remain to be dropped.
    songMoments.clear();
    // The check matters when another layer has already registered itself: its registration must
    // not be wiped by the one leaving.
    if (TextureManager::shared()->getCurLayer() == this) TextureManager::shared()->setBaseLayer(nullptr);
    // The song watch holds the game without owning it: a game that leaves by any way stops hearing it.
    if (sound()->getListener() == this) sound()->removeListener();
    BaseLayer::onExit();
}

// The layer is two screens high and starts hidden at 0, with its content placed at 1.5 screen
// heights, above the visible area. slideDiagIn lowers it by one screen height, which brings that
// content to the middle.
zen::Layer* BaseGame::createDiagLayer() {
    zen::Layer* diag = zen::ColorLayer::create(zen::Color4(0, 0, 0, 165), winSize.width, winSize.height * 2);
    diag->setVisible(false);
    addChild(diag, DIAG_Z);
    return diag;
}

// Returns null when the panel picture is missing. The caller then leaves its dialog without
// content, but the layer exists, so showing it later still works.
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
        zen::Label* line = zen::Label::create(GameHud::formatTallyLine(names[i], 0), kTextFont, 20);
        line->setColor(kRed);
        line->setAnchorPoint(zen::Vec2(0, 1));
        const float half = line->getContentSize().height / 2;
        // The anchor is the label's top left corner, so y is its top edge. For a label 20 high the
        // tops lie at +25, 0 and -25 from the centre, leaving 5 between lines. Labels over 30 high
        // would overlap.
        const float y = i == 0 ? centre.y + half + 15 : i == 1 ? centre.y : centre.y - half - 15;
        line->setPosition(x, y);
        // Tags 1 to 3 stand for time, score and coins. showAddUpDiag finds the lines by these
        // tags, so the order here and there must stay the same.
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

// A true result from spendMagic is treated as the last use gone and the skill is taken away;
// otherwise only the number on the HUD is refreshed.
void BaseGame::reduceSkill(MagicInfo* skill) {
    if (store()->spendMagic(skill)) {
        onSkillUsedUp(skill);
        return;
    }
    hud->showSkillCount(skill);
}

void BaseGame::onSkillUsedUp(MagicInfo* skill) {
    skill->count = 0;
    hud->hideSkill(skill);
    store()->removeMgicInfo(skill);
    // The press that spent the last use holds the skill until its effect has been applied.
    if (skill == zorvantSkill) zorvantSkill.reset();
    if (skill == sexyLadySkill) sexyLadySkill.reset();
}

// The sender is the skill itself, not the button. The use is paid for first, then the effect is
// applied: the clock change for SexyLady here, anything else in onBtnUseSkill. Saving comes last,
// so it covers both.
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

// A positive value takes time off the clock and a negative one adds it. With a strength of 30, a
// clock that counts to a loss gains 30 seconds. Where it counts to a win with 20 left, min(30, 19)
// takes 19 and leaves 1; with 1 left the result is 0 and the clock is not touched.
void BaseGame::applyClockSkill(MagicInfo* skill) {
    if (!countDown) return;
    int seconds = -skill->attack;
    // Where the clock counts down to a win the skill brings the win nearer, but never to 0 at once.
    if (isClockToWin()) seconds = std::max(0, std::min(skill->attack, countDown->getTimeLeft() - 1));
    if (seconds == 0) return;
    countDown->reduceTime(seconds);
    hud->showClockChange(-seconds);
}

// The default chick is unlimited and returns early. The extra retain keeps the item valid while
// the store may let go of it. When its last use is spent, whatever the store now offers becomes
// the current item before onMagicUsedUp is told.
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

// Once the round is over the HUD cannot be switched on again, whatever the caller asks.
void BaseGame::setHudEnabled(bool enabled) {
    hud->setEnabled(enabled && !over);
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
    // Tasks are kept in their own list, so they are halted one by one in addition to the node
    // tree; onBtnContinue resumes them the same way.
    for (Task* task : *tasks) task->pause();

    // The listener goes before the music is paused, so the halted game gets no song callback;
    // onBtnContinue sets it again after the music resumes.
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

    // Stops a slide-in that is still running, which would otherwise pull against the move back up.
    // The dialog hides itself only after reaching its rest position, while the game is already
    // running again.
    pauseDiag->stopAllActions();
    pauseDiag->runAction(zen::Sequence::create(
        {zen::EaseIn::create(zen::MoveTo::create(0.15f, zen::Vec2(0, 0)), 1.5f), zen::Hide::create()}));
}

// The back key acts as the pause button, with the same refusals, and never leaves the game. While
// a hint is showing it is ignored.
void BaseGame::onBackKey() {
    if (HintDiag::sharedDiag()->isShow()) return;
    onBtnPause(nullptr);
}

void BaseGame::onBtnSelector(void*) {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    // The player may come here from the pause dialog, which set the sound to paused; without this
    // the menu would inherit that state.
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

// A null scene, as createRetryScene gives for a game without a factory, leaves the current scene
// and its dialog standing.
void BaseGame::restartGame(zen::Scene* scene) {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    if (!scene) return;
    zen::Director::shared().replaceScene(zen::TileFadeTransition::create(0.8f, scene));
}

// Each call starts again from the hidden position. On a screen 320 high, content at 480 ends at
// 160, the middle. `rate` is the exponent of the ease-in: above 1 the dialog starts slowly and
// speeds up.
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

// Names and values are matched by position with the labels tagged 1 to 3. A label that was never
// built is skipped.
void BaseGame::showAddUpDiag(int time, int score, int coins) {
    over = true;
    setHudEnabled(false);
    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    const int values[] = {time, score, coins};
    for (int i = 0; i < 3; ++i)
        if (auto* line = static_cast<zen::Label*>(addUpDiag->getChildByTag(i + 1)))
            line->setString(GameHud::formatTallyLine(names[i], values[i]));
    slideDiagIn(addUpDiag, 0.3f, 1.5f);
    // Winning game 5 passes the level: the tally celebrates twice as long.
    hud->celebrateTally(addUpDiag, values, getGameId() == 5);
    saveData();
}

Task* BaseGame::startTask(float delay, std::function<void()> callback) {
    return startTask(delay, zen::Call::create(std::move(callback)));
}

// The task joins the list before it starts, so pausing, resuming and leaving the stage all reach
// it. There is no check for a finished round, because endRound uses this to delay its dialogs. The
// result is null if no task could be made.
Task* BaseGame::startTask(float delay, zen::FiniteTimeAction* action) {
    Task* task = Task::create(this, delay, action);
    if (!task) return nullptr;
    tasks->add(task);
    task->start();
    // A task started while the game stands still waits for it to continue.
    if (paused) task->pause();
    return task;
}

// The total is raised before the coin flies, so the HUD is handed the new count. Coins arriving
// after the end are ignored, and the saved amount stays as it was.
void BaseGame::addCoinCount(zen::Node* coin) {
    if (over) return;
    addCoinCount();
    sound()->playActionEffect(SOUND_COIN);
    hud->flyCoin(coin, coinCount);
}

void BaseGame::playHitFeedback(zen::Vec2 at, zen::Node* counter, int points) {
    hud->playHit(at, counter, points);
}

// Any negative `effect` asks for the game's own miss sound, or SOUND_BONK if the game has no
// definition; zero and above are taken as the sound to play.
void BaseGame::playMissFeedback(zen::Vec2 at, zen::Node* counter, const char* popText, int effect) {
    if (effect < 0) {
        const GameDef* game = findGameDef(getGameId());
        effect = game ? game->missSound : SOUND_BONK;
    }
    hud->playMiss(at, counter, popText, static_cast<ACTION_SOUND>(effect));
}

void BaseGame::playThrowFeedback(zen::Node* counter) {
    hud->playThrow(counter);
}

void BaseGame::markNumber(zen::Label* label, const char* iconFrame) {
    GameHud::markNumber(label, iconFrame);
}
