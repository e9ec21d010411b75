// Game 7: the stage, the three targets and hands, taps on the items' circles, deaths and the score.
#include "view/game/GameView7.h"

#include <functional>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData7.h"
#include "view/game/FieldSprites.h"
#include "view/game/LiftedLabel.h"
#include "view/game/MagicThrown.h"
#include "view/game/Spot.h"
#include "view/game/Target.h"

namespace {

// Runs a round in which three hands throw items at the hero and two girls. The targets are built
// before the spots, then paired with them when play starts; that pairing, spot 0 with the pink
// girl and spot 2 with the black one, is relied on again when a girl dies. Touches are matched
// against each spot's thrown items and the hits handed back to that spot. A girl's pointer turns
// null as soon as she dies, so loops over the targets test for null.
GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

}  // namespace

zen::Scene* GameView7::createScene() {
    return sceneWith(GameView7::create());
}

GameView7* GameView7::create() {
    return zen::createAutoreleased<GameView7>();
}

GameView7::GameView7() {
    tappedItems = zen::ObjectArray<MagicThrown>::create();
}

GameView7::~GameView7() = default;

bool GameView7::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    levelData = store()->getLevel7();

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_7.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    hero = Target::create(Target::KIND_HERO, levelData);
    pinkGirl = Target::create(Target::KIND_PINK, levelData);
    blackGirl = Target::create(Target::KIND_BLACK, levelData);
    // The target keeps its own pointer to the label and goes on writing its life there after the
    // move.
    for (Target* target : {hero, pinkGirl, blackGirl}) {
        addChild(target, 0);
        // The hearts pass over the thrown items and their circles, and keep a readable size far back.
        LiftedLabel::lift(target->getLifeLabel(), this);
    }
    initHand();
    // Without a level record the clock gets 60 seconds.
    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 60);
    return true;
}

void GameView7::initHand() {
    if (zen::Sprite* bottom = zen::Sprite::createWithFrameName("gameBottom.png")) {
        bottom->setPosition(winSize.width / 2, bottom->getContentSize().height / 2);
        addChild(bottom, 4);
    }
    for (int i = 0; i < 3; ++i) {
        spots[i] = Spot::create(i, this, levelData);
        addChild(spots[i], 4);
    }
}

void GameView7::onStartPlay() {
    spots[0]->startWithTarget(pinkGirl);
    spots[1]->startWithTarget(hero);
    spots[2]->startWithTarget(blackGirl);
    schedule(ZEN_TIMER(GameView7::checkUpdate), 5.0f);
}

void GameView7::armSongMoments() {
    addSongMoment(WUDI_TIME, [this] { wudi(0); });
}

void GameView7::checkUpdate(float) {
    // Each target rolls for itself: 0 to 65 lets it step, 66 to 99 leaves it where it is, so about
    // two in three move each time.
    for (Target* target : {hero, pinkGirl, blackGirl})
        if (target && Utils::getRand(0, 99) < 66) target->nextLevel();
}

void GameView7::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (paused || !isPlaying()) return;
    // One finger is tried on all three spots, so where circles overlap a single tap takes several
    // items.
    for (zen::Touch* touch : touches)
        for (Spot* spot : spots) checkSpotThrown(spot, touch);
}

void GameView7::checkSpotThrown(Spot* spot, zen::Touch* touch) {
    // Hits are gathered first and handled afterwards, so the walk over the thrown list has ended
    // before onClicked is called. An item whose circle is off cannot be hit.
    for (MagicThrown* item : *spot->getThrownList())
        if (item->isShowHint() && onTouch(item, touch)) tappedItems->add(item);
    for (MagicThrown* item : *tappedItems) {
        if (item->isCoin())
            addCoinCount(item);
        else
            playHitFeedback(item->getPosition(), nullptr, 0);
        spot->onClicked(item);
    }
    // The list is shared by all calls; left filled, the next finger or spot would handle the same
    // items again.
    tappedItems->removeAll();
}

bool GameView7::onTouch(MagicThrown* item, zen::Touch* touch) const {
    const float r = item->getHintCircleSize();
    const zen::Vec2 d = touch->getLocation() - item->getPosition();
    // Squared lengths spare the root, and the rim counts: with radius 40, an offset of (24, 32)
    // gives 576 + 1024 = 1600, a hit.
    return d.x * d.x + d.y * d.y <= r * r;
}

void GameView7::playHitEffect(zen::Vec2 point, float scale) {
    zen::Sprite* spark = zen::Sprite::createWithFrameName("hitef/hit_01.png");
    if (!spark) return;
    spark->setPosition(point);
    spark->setScale(scale);
    addChild(spark, 10);
    zen::FiniteTimeAction* burst = Utils::getAnimate("hitef/hit", 6, 12.0f, 1);
    zen::FiniteTimeAction* leave = zen::Call::create(std::function<void(zen::Node*)>(&field::removeLater));
    // Removal is the last step of the sequence, so the spark stays until its frames have played.
    spark->runAction(zen::Sequence::create({burst, leave}));
    playMissFeedback(point);
}

void GameView7::onTargetDie(Target* target) {
    if (!target || isOver()) return;
    if (target == hero) {
        onGameOver();
        return;
    }
    // The spot does not own its target, so it is turned on the hero before the girl starts to
    // leave. Her pointer is cleared at once, which keeps depth steps and invincibility off her
    // while she blinks.
    Spot* spot = target == pinkGirl ? spots[0] : spots[2];
    spot->setNewTarget(hero);
    target->doDie();
    if (target == pinkGirl) pinkGirl = nullptr;
    if (target == blackGirl) blackGirl = nullptr;
    ++girlsGone;
}

void GameView7::wudi(float) {
    for (Target* target : {hero, pinkGirl, blackGirl})
        if (target) target->dowudi();
}

void GameView7::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) wudi(0);
}

void GameView7::onGameWin() {
    endRound(true);
}

void GameView7::onGameOver() {
    endRound(false);
}

void GameView7::onRoundEnd(bool) {
    for (Spot* spot : spots) spot->stopThrowing();
}

int GameView7::computeScore(int) {
    const int level = store()->getColorTwoLevel();
    // At level 3 with one girl gone: 150 + 450 - 200 = 400. The time used plays no part.
    return 50 * level + 450 - 200 * girlsGone;
}
