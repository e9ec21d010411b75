// Game 2: the doors, the frog man and ZIB behind them, the hand with its power bar, the throws in
// perspective, the coin on the floor and the combo window.
#include "view/game/GameView2.h"

#include <cmath>
#include <cstdio>

#include "common/Button.h"
#include "common/ChargeRing.h"
#include "common/CountDown.h"
#include "common/ProgressBar.h"
#include "common/Singleton.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/LevelData2.h"
#include "view/data/MagicInfo.h"
#include "view/game/GameHud.h"

using field::animate;
using field::runCopy;
using field::spriteOrBlank;

// Runs a round in which the player charges a power bar, lifts the finger and throws an item
// towards a pair of sliding doors. The power at release picks one of three flights, and the flight
// kind, with the item's depth, decides whether it can hit the coin, ZIB or the frog. A timer moves
// the bar, may place a coin and tests the item in flight. A hit, shut doors and the end of the
// flight path all lead to onLanding, which removes the item, spends one use and checks whether the
// round can still be won. One item flies at a time, so a single flightKind describes it.
const zen::Vec2 GameView2::LEFT_DOOR_OPEN(-7, 83);
const zen::Vec2 GameView2::LEFT_DOOR_SHUT(102, 83);
// Both doors travel 109 units, the left from 102 to -7 and the right from 246 to 355, so equal
// move times keep the gap symmetrical.
const zen::Vec2 GameView2::RIGHT_DOOR_OPEN(355, 83);
const zen::Vec2 GameView2::RIGHT_DOOR_SHUT(246, 83);

namespace {

enum ActionTag {
    TAG_THROW = 1,
    TAG_COIN_SPIN,
};

// Throws from farther off the centre than this bend more; farther than the next pass the doorway
// behind the scenery.
const float kBendOffset = 60;
const float kBehindOffset = 80;
// The depth of an item that has passed the doorway behind the scenery.
const int kBehindZ = -1;
// Above the doors (1) and the mask (2), so a thrown item is drawn in front of them until
// onReorderChick lowers it to 0 or -1. The frog and ZIB tests ask for depth 0, so an item still at
// 3 cannot touch either.
const int kItemZ = 3;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

// The anchor on the left edge keeps the text starting at the same place beside its icon when the
// number of digits changes.
zen::Label* addCounter(zen::Node* layer, const char* text, zen::Vec2 at) {
    zen::Label* label = zen::Label::create(text, "fonts/hylxtj.ttf", 25);
    label->setAnchorPoint(zen::Vec2(0, 0.5f));
    label->setColor(zen::Color3(255, 0, 0));
    label->setPosition(at);
    layer->addChild(label, 10);
    return label;
}

}  // namespace

zen::Scene* GameView2::createScene() {
    return sceneWith(GameView2::create());
}

GameView2* GameView2::create() {
    return zen::createAutoreleased<GameView2>();
}

GameView2::GameView2() {
    items = zen::ObjectArray<zen::Sprite>::create();
}

GameView2::~GameView2() = default;

// The level data comes first because initDoors, the counters and the time limit read it, and the
// hand must exist before the power bar is tied to it. The depths used are background -2, frog and
// ZIB 0, doors 1, mask and coin 2, counters and bar 10.
bool GameView2::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    levelData = store()->getLevel2();
    if (levelData) {
        throwsLeft = levelData->getChickCount();
        passCount = levelData->getPassHitNum();
        zibPenalty = levelData->getZibTimeReduce();
    }

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_2.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    initDoors();
    if (zen::Sprite* mask = zen::Sprite::createWithFile("game/gameBgMask.png")) {
        mask->setAnchorPoint(zen::Vec2(0, 0));
        mask->setPosition(0, 81);
        addChild(mask, 2);
    }

    frog = spriteOrBlank("frog_01.png");
    frog->setPosition(246, 187);
    addChild(frog, 0);
    // Stored once and played again for each hit. The closing call brings back the idle loop that
    // playFrogHit stopped.
    frogHitAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate("frog_hit", 10), zen::Call::create([this] { playFrogNormal(); })}));
    playFrogNormal();

    zib = spriteOrBlank("zib_lie_01.png");
    zib->setPosition(240, 122);
    addChild(zib, 0);
    zibHitAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate("zib_hit", 10), zen::Call::create([this] { playZibNormal(); })}));
    playZibNormal();
    // The aura is a child of ZIB, so it is placed in his own coordinates, at half his width and
    // six sevenths of his height. It stays hidden until the combo window opens.
    aura = spriteOrBlank("zibef/zib_ef_01.png");
    const zen::Size zibSize = zib->getContentSize();
    aura->setPosition(zibSize.width * 0.5f, zibSize.height * 6 / 7);
    zib->addChild(aura);
    auraAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    runCopy(aura, auraAction);
    aura->setVisible(false);

    coin = spriteOrBlank("gold/gold_01.png");
    coin->setScale(0.8f);
    coin->setPosition(343, 100);
    coin->setVisible(false);
    addChild(coin, 2);

    initHand();

    power = ProgressBar::create("strenthenIn.png", "strenthenOut.png");
    if (power) {
        power->setIsCycle(true);
        power->setIsCycleFromZero(true);
        power->setMaxProgress(POWER_MAX);
        power->setPosition(465, 143);
        addChild(power, 10);
        const zen::Size handSize = hand.hand->getContentSize();
        ChargeRing::follow(hand.hand, zen::Vec2(handSize.width / 2, handSize.height), power);
    }

    initCounters();
    hud->moveSkillButtons(-20);
    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 120);
    return true;
}

// Needs levelData already read; without it the fallback times below apply. Both doors are anchored
// at their lower-left corner, which is what the door points describe.
void GameView2::initDoors() {
    const float speed = levelData ? levelData->getDoorOpenSpeed() : 0.3f;
    const float opened = levelData ? levelData->getDoorOpenedTime() : 2.0f;
    const float closed = levelData ? levelData->getDoorClosedTime() : 1.0f;
    const bool zh = store()->isZH();

    leftDoor = zen::Sprite::createWithFile("game/door.png");
    if (!leftDoor) leftDoor = zen::Sprite::create();
    leftDoor->setAnchorPoint(zen::Vec2(0, 0));
    leftDoor->setPosition(LEFT_DOOR_SHUT);
    addChild(leftDoor, 1);
    leftDoor->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::MoveTo::create(speed, LEFT_DOOR_OPEN), zen::Delay::create(opened),
                               zen::MoveTo::create(speed, LEFT_DOOR_SHUT), zen::Delay::create(closed)})));

    rightDoor = zen::Sprite::createWithFile("game/door.png");
    if (!rightDoor) rightDoor = zen::Sprite::create();
    rightDoor->setFlipX(true);
    rightDoor->setAnchorPoint(zen::Vec2(0, 0));
    rightDoor->setPosition(RIGHT_DOOR_SHUT);
    addChild(rightDoor, 1);
    // Only the right door reports to doorsOpen; the left runs the same durations from the same
    // start, so one report serves both. With the fallback times 0.3, 2 and 1 the flag turns true
    // at 0.3 s and false at 2.6 s, and the cycle restarts at 3.6 s. Doors still sliding open
    // therefore count as shut, and doors sliding shut still count as open.
    rightDoor->runAction(zen::RepeatForever::create(zen::Sequence::create(
        {zen::MoveTo::create(speed, RIGHT_DOOR_OPEN), zen::Call::create([this] { onDoorOpenClose(true); }),
         zen::Delay::create(opened), zen::MoveTo::create(speed, RIGHT_DOOR_SHUT),
         zen::Call::create([this] { onDoorOpenClose(false); }), zen::Delay::create(closed)})));
    // The cycle starts from the shut positions, so the flag has to start false until the first
    // report.
    doorsOpen = false;

    if (!zh) return;
    struct Sign {
        zen::Sprite* door;
        const char* text;
        float dx;
    };
    // The signs are children of the doors, so they slide along without actions of their own.
    for (const Sign& sign :
         {Sign{leftDoor, Lang::r_l_ad_marriage, 10}, Sign{rightDoor, Lang::r_l_cer, -10}}) {
        zen::Label* label = zen::Label::create(sign.text, "fonts/hylxtj.ttf", 12);
        label->setColor(zen::Color3(0, 0, 0));
        const zen::Size size = sign.door->getContentSize();
        label->setPosition(size.width / 2 + sign.dx, size.height / 2);
        sign.door->addChild(label);
    }
}

// The item sprite and the flutter action must exist before showItemInHand, which uses both. Depth
// -1 inside the hand draws the item behind it.
void GameView2::initHand() {
    hand = field::SweepingHand::add(this, winSize.width);
    itemInHand = zen::Sprite::create();
    hand.hand->addChild(itemInHand, -1);
    chickFlutter = static_cast<zen::Action*>(zen::RepeatForever::create(animate("chick/chick_fly", 7)));
    showItemInHand();
    handThrowAction = static_cast<zen::Action*>(field::SweepingHand::makeThrow([this] { setChickInHand(); }));
}

// Stopping the actions first ends the chick's flutter when another item takes its place. A chick
// sits at the full height of the hand, other items 15 lower.
void GameView2::showItemInHand() {
    const zen::Size handSize = hand.hand->getContentSize();
    itemInHand->stopAllActions();
    if (curMagic) itemInHand->setDisplayFrameName(curMagic->getItemImg());
    float y = handSize.height - 15;
    if (isChick()) {
        y += 15;
        runCopy(itemInHand, chickFlutter);
    }
    itemInHand->setPosition(handSize.width / 2, y);
}

// Places everything relative to the item icon, so moving that icon moves both rows. The texts
// given here are placeholders; updateLabel at the end writes the real counts and needs both labels
// to exist.
void GameView2::initCounters() {
    itemIcon = spriteOrBlank(curMagic ? curMagic->getIconImg() : "gameui/icon_chick.png");
    itemIcon->setPosition(25, 205);
    addChild(itemIcon, 10);
    const zen::Size iconSize = itemIcon->getContentSize();
    throwsLabel = addCounter(
        this, "6", zen::Vec2(itemIcon->getPositionX() + iconSize.width / 2 + 5, itemIcon->getPositionY()));
    zen::Sprite* frogIcon = spriteOrBlank("gameui/icon_frog.png");
    frogIcon->setPosition(itemIcon->getPositionX(), itemIcon->getPositionY() + iconSize.height / 2 + 5 +
                                                        frogIcon->getContentSize().height / 2);
    addChild(frogIcon, 10);
    hitsLabel = addCounter(this, "3/3", zen::Vec2(throwsLabel->getPositionX(), frogIcon->getPositionY()));
    markNumber(throwsLabel);
    markNumber(hitsLabel);
    updateLabel();
}

// Releases the stored actions before the base class leaves the scene. Three of them (hand throw,
// ZIB hit, frog hit) hold callbacks that capture this layer.
void GameView2::onExit() {
    for (zen::Retained<zen::Action>* action :
         {&handThrowAction, &chickFlutter, &zibHitAction, &auraAction, &frogHitAction})
        action->reset();
    BaseGame::onExit();
}

void GameView2::onStartPlay() {
    schedule(ZEN_TIMER(GameView2::checkCollision), 0.02f);
}

void GameView2::armSongMoments() {
    addSongMoment(DOUBLE_MOMENT, [this] { doDoubleTime(); });
}

// Only marks the charge; the bar itself is raised by checkCollision, 1 step per 0.02 s tick, so
// the 30 steps take about 0.6 s.
void GameView2::onTouchesBegan(const std::vector<zen::Touch*>&) {
    if (paused || !isPlaying()) return;
    charging = true;
    armed = true;
}

// After a cancel armed is false, so a late lift throws nothing until a new press arms it again.
// Without a power bar the progress counts as 0, which gives the weak throw.
void GameView2::onTouchesEnded(const std::vector<zen::Touch*>&) {
    if (paused || !isPlaying() || !armed) return;
    charging = false;
    releaseKind = kindForPower(power ? power->getProgress() : 0, power ? power->getMaxProgress() : POWER_MAX);
    throwChick();
}

void GameView2::onTouchesCancelled(const std::vector<zen::Touch*>& touches) {
    charging = false;
    armed = false;
    BaseGame::onTouchesCancelled(touches);
}

// Splits the bar into thirds with integer bounds. For max 30, 0 to 9 is weak, 10 to 19 middle and
// 20 upwards strong.
int GameView2::kindForPower(int progress, int max) {
    if (progress < max / 3) return THROW_WEAK;
    if (progress < 2 * max / 3) return THROW_MIDDLE;
    return THROW_STRONG;
}

// Divides the distance from the vertical centre line by about 2.045 and leaves the height alone: a
// point 90 to the right of the centre comes out 44 to the right. Applying it twice, as throwChick
// does, gives the narrower far end of the path.
zen::Vec2 GameView2::computePoint(zen::Vec2 p) const {
    const float W = winSize.width;
    return zen::Vec2(W / 2 + (p.x - W / 2) / 2.0454545f, p.y);
}

// Shared by all three flights; the caller adds the path. The item in hand is hidden here and comes
// back through setChickInHand when the hand's throw ends.
zen::Sprite* GameView2::launchItem() {
    zen::Sprite* item = spriteOrBlank(curMagic ? curMagic->getItemImg() : "chick.png");
    addChild(item, kItemZ);
    items->add(item);
    item->setPosition(hand.getThrowPoint());
    item->setSmooth(true);
    itemInHand->setVisible(false);
    // Stops only an earlier throw movement by its tag; stopping all actions would also halt the
    // hand's sweep.
    hand.hand->stopActionByTag(TAG_THROW);
    runCopy(hand.hand, handThrowAction, TAG_THROW);
    playThrowFeedback(throwsLabel);
    return item;
}

// Refuses while an item is in flight. The throw is counted at launch, not on landing, so
// throwsLeft is already reduced when onLanding runs the loss test.
void GameView2::throwChick() {
    if (items->count() > 0) return;
    --throwsLeft;
    updateLabel();
    // Copied only after the guard above: a lift during a flight overwrites releaseKind, but must
    // not change what the flying item can hit.
    flightKind = releaseKind;
    if (flightKind == THROW_WEAK) {
        throwChick3();
        return;
    }
    const float handX = hand.hand->getPositionX();
    const bool strong = flightKind == THROW_STRONG;
    // The point in the doorway, at height 270 for a strong throw and 160 for a middle one. The
    // path ends 50 lower, at 220 or 110.
    const zen::Vec2 a = computePoint(zen::Vec2(handX, strong ? 270.0f : 160.0f));
    const float d = strong ? 0.4f : 0.3f;

    zen::Sprite* item = launchItem();
    const zen::Vec2 s = item->getPosition();
    const float h = s.x - winSize.width / 2;
    const float side = h > 0 ? 10.0f : -10.0f;
    // Near the centre both kinds bend by 10. Beyond kBendOffset the factor is 3 minus the kind, so
    // a strong throw (1) bends by 20 while a middle one (2) stays at 10.
    const float factor = std::fabs(h) > kBendOffset ? static_cast<float>(3 - flightKind) : 1.0f;
    const float bend = side * factor;
    // Depth -1 puts the item behind the scenery and also out of the hit tests, which ask for 0. A
    // strong or middle throw started more than 80 from the centre can therefore hit neither the
    // frog nor ZIB.
    const int depth = std::fabs(h) > kBehindOffset ? kBehindZ : 0;

    // Pulled in a second time for the far end: a hand 90 right of the centre passes the doorway 44
    // right and ends about 21.5 right.
    const zen::Vec2 b = computePoint(a);
    const zen::Vec2 end(b.x, b.y - 50);
    if (isChick())
        item->runAction(animate("chickready/chick_ready", 10));
    else
        item->runAction(zen::RepeatForever::create(zen::RotateBy::create(0.2f, 360)));
    // Two curves joined at the doorway, where onReorderChick decides whether the item goes
    // through. The bend changes sign in the second curve so that the path swings back, and the
    // scale falls to 0.6 and then 0.5 to suggest distance.
    item->runAction(zen::Sequence::create(
        {zen::Spawn::create(
             {zen::CubicBezierTo::create(d, zen::Vec2(s.x + bend, s.y + 100), zen::Vec2(a.x + bend, a.y), a),
              zen::ScaleTo::create(d, 0.6f)}),
         zen::Call::create([this, depth](zen::Node* node) { onReorderChick(node, depth); }),
         zen::Spawn::create({zen::CubicBezierTo::create(d, zen::Vec2(a.x - bend, a.y), end, end),
                             zen::ScaleTo::create(d, 0.5f)}),
         zen::Call::create([this](zen::Node* node) { onLanding(node); })}));
}

// The weak flight is one curve that stays in front of the doors: no depth change and no door
// check, so shut doors do not stop it. It ends near the floor, at height 85 for a chick and 75 for
// other items.
void GameView2::throwChick3() {
    const bool chick = isChick();
    const float endScale = chick ? 0.65f : 0.5f;
    const zen::Vec2 a = computePoint(zen::Vec2(hand.hand->getPositionX(), chick ? 85.0f : 75.0f));
    zen::Sprite* item = launchItem();
    item->setAnchorPoint(zen::Vec2(0.5f, 0.5f));
    const zen::Vec2 s = item->getPosition();
    const float side = s.x > winSize.width / 2 ? 5.0f : -5.0f;
    if (chick)
        item->runAction(zen::RepeatForever::create(animate("chick/chick_fly", 7, 24.0f)));
    else
        item->runAction(zen::RepeatForever::create(zen::RotateBy::create(0.2f, 360)));
    item->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::CubicBezierTo::create(0.3f, zen::Vec2(s.x + side, s.y + 60),
                                                        zen::Vec2(a.x + side, a.y), a),
                             zen::ScaleTo::create(0.3f, endScale)}),
         zen::Call::create([this](zen::Node* node) { onLanding(node); })}));
}

// Runs between the two curves of a strong or middle throw. Only the door state at this moment
// matters; doors that shut afterwards do not stop the item.
void GameView2::onReorderChick(zen::Node* item, int z) {
    if (doorsOpen) {
        reorderChild(item, z);
    } else {
        playMissFeedback(item->getPosition());
        onLanding(item);
    }
}

// While charging the bar gains 1 per tick, otherwise it loses 3, so it empties three times as fast
// as it fills.
void GameView2::checkCollision(float) {
    if (power) {
        if (charging)
            power->addProgress(1);
        else
            power->reduceProgress(3);
    }
    generateCoin();

    // Works on a copy of the list, because onLanding removes the item from items while the loop
    // runs.
    std::vector<zen::Sprite*> flying(items->begin(), items->end());
    for (zen::Sprite* item : flying) {
        // Depth 0 means the item has passed the open doors near the middle, so nothing is hit on
        // the way up to the doorway.
        if (flightKind == THROW_STRONG && item->getZOrder() == 0 && checkCollisions(item, frog)) {
            playFrogHit();
            const int attack = curMagic ? curMagic->attack : 1;
            hits += isDoubleTime ? 2 * attack : attack;
            playHitFeedback(item->getPosition(), hitsLabel, isDoubleTime ? 2 * attack : attack);
            // Hits can overshoot, since an attack may be above 1 and is doubled in the window.
            // With 2 of 3 hits, a doubled attack of 1 gives 4, which is cut to 3 so that the label
            // shows 3/3.
            if (hits >= passCount) {
                hits = passCount;
                onGameWin();
            }
            updateLabel();
            // Comes after the hits are added, so the loss test inside onLanding sees the new
            // count.
            onLanding(item);
            return;
        }
        if (flightKind == THROW_MIDDLE && item->getZOrder() == 0 && checkCollisions(item, zib)) {
            playMissFeedback(item->getPosition());
            // During the combo window the item is still used up on ZIB, but he plays no hit and
            // the clock loses nothing.
            if (!isDoubleTime) {
                playZibHit();
                if (countDown) countDown->reduceTime(zibPenalty);
            }
            onLanding(item);
            return;
        }
        // The scale limit keeps the item from taking the coin right after leaving the hand; it has
        // to shrink towards its end scale of 0.65 or 0.5 first.
        if (flightKind == THROW_WEAK && item->getScale() < 0.8f && coin->isVisible() &&
            checkCollisions(item, coin)) {
            playCoinHit();
            addCoinCount(coin);
            onLanding(item);
            return;
        }
    }
}

// Both boxes are built around the node's position, so the nodes must be centred on their anchors
// and share one parent. An item 40 wide at scale 0.5 gives a box 20 wide, while a target 100 wide
// counts only for its middle 50.
bool GameView2::checkCollisions(zen::Node* item, zen::Node* target) {
    const zen::Size itemSize = item->getContentSize();
    const float w = itemSize.width * item->getScaleX(), h = itemSize.height * item->getScaleY();
    const zen::Rect itemRect(item->getPositionX() - w / 2, item->getPositionY() - h / 2, w, h);
    const zen::Size size = target->getContentSize();
    const zen::Rect targetRect(target->getPositionX() - size.width / 4,
                               target->getPositionY() - size.height / 2, size.width / 2, size.height);
    return itemRect.intersects(targetRect);
}

int GameView2::getReachableHits() const {
    const int perThrows = store()->getAttackOfNextThrows(throwsLeft);
    // Throws that land while the window is still open count twice.
    return isDoubleTime ? 2 * perThrows : perThrows;
}

// Can be reached twice for one item, from a hit or shut doors and from the end of its path; the
// contains check makes the second call do nothing.
void GameView2::onLanding(zen::Node* node) {
    auto* item = static_cast<zen::Sprite*>(node);
    if (!items->contains(item)) return;
    flightKind = THROW_NONE;
    // Keeps the item alive after it leaves the list, because breakItem still needs it.
    zen::Retained<zen::Sprite> held(item);
    items->remove(item);
    field::breakItem(item, curMagic);
    // The use is spent first, so that the loss test counts the item the next throws really have.
    reduceMagic();
    // The round is lost once the missing hits are out of reach, even with throws left. If the next
    // throws can bring 2 and 3 hits are missing it ends, but inside the combo window they count as
    // 4 and play goes on.
    if (!isOver() && hits < passCount && (throwsLeft <= 0 || getReachableHits() < passCount - hits))
        onGameOver();
}

void GameView2::updateLabel() {
    char text[32];
    std::snprintf(text, sizeof text, "%d", throwsLeft);
    throwsLabel->setString(text);
    std::snprintf(text, sizeof text, "%d/%d", hits, passCount);
    hitsLabel->setString(text);
}

// Called on each tick with a 5 in 100 chance, so a hidden coin returns after about 20 ticks, or
// 0.4 s, on average. The same sprite is reused, and its visibility tells whether a coin is out.
void GameView2::generateCoin() {
    if (coin->isVisible() || Utils::getRand(0, 99) > 4) return;
    coin->setPosition(static_cast<float>(Utils::getRand(149, 343)), 100);
    playCoinNormal();
}

// Clears leftovers of the last coin first, since an old delayed hide would cut the new coin's 5
// seconds short.
void GameView2::playCoinNormal() {
    coin->stopAllActions();
    coin->setVisible(true);
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    coin->runAction(zen::Sequence::create({zen::Delay::create(5), zen::Hide::create()}));
}

// Stopping the actions cancels the timed hide, so the pick-up effect plays to its end and then
// hides the coin itself.
void GameView2::playCoinHit() {
    coin->stopAllActions();
    coin->runAction(zen::Sequence::create({animate("goldef/gold_ef", 2), zen::Hide::create()}));
}

void GameView2::playFrogNormal() {
    frog->stopAllActions();
    frog->runAction(zen::RepeatForever::create(animate("frog", 10)));
}

void GameView2::playFrogHit() {
    frog->stopAllActions();
    runCopy(frog, frogHitAction);
    const zen::Vec2 at(frog->getPositionX(), frog->getPositionY() + frog->getContentSize().height / 2);
    if (isDoubleTime)
        playHitComboEffect(at);
    else
        field::playHitSpark(this, at, 0);
}

void GameView2::playZibNormal() {
    zib->stopAllActions();
    zib->runAction(zen::RepeatForever::create(animate("zib_lie", 8)));
}

void GameView2::playZibHit() {
    zib->stopAllActions();
    runCopy(zib, zibHitAction);
    field::playHitSpark(
        this, zen::Vec2(zib->getPositionX(), zib->getPositionY() + zib->getContentSize().height / 2), 0);
}

// Shows nothing if the frame or the combo animation is unavailable. The animation is copied
// because one action object cannot serve several sparks at once.
void GameView2::playHitComboEffect(zen::Vec2 at) {
    zen::Sprite* spark = zen::Sprite::createWithFrameName("hitef/combo_01.png");
    if (!spark || !comboAnim) return;
    spark->setPosition(at);
    spark->setScale(0.2f);
    addChild(spark, 0);
    spark->runAction(zen::Sequence::create({zen::ScaleTo::create(0.2f, 1.0f),
                                            static_cast<zen::FiniteTimeAction*>(comboAnim->copy()),
                                            zen::Call::create(&field::removeLater)}));
}

void GameView2::onDoorOpenClose(bool open) {
    doorsOpen = open;
}

void GameView2::setChickInHand() {
    itemInHand->setVisible(true);
}

// Reached from the song moment and from the skill button; either may come after the round has
// ended, when it must do nothing.
void GameView2::doDoubleTime() {
    if (isOver()) return;
    isDoubleTime = true;
    field::playAuraWindow(aura, auraAction, 5, [this] { stopDoubleTime(); });
}

void GameView2::stopDoubleTime() {
    isDoubleTime = false;
    aura->stopAllActions();
    aura->setVisible(false);
}

void GameView2::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) doDoubleTime();
}

// The icon and the item in hand both follow curMagic, so they are refreshed together and keep
// showing the same item.
void GameView2::onMagicUsedUp() {
    if (curMagic) itemIcon->setDisplayFrameName(curMagic->getIconImg());
    showItemInHand();
}

// Stops the sweep with everything else the hand is doing, and clears the charge so that the bar no
// longer rises.
void GameView2::onRoundEnd(bool) {
    hand.hand->stopAllActions();
    charging = false;
}

void GameView2::onGameWin() {
    endRound(true);
}

void GameView2::onGameOver() {
    endRound(false);
}
