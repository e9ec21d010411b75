// Game 7's hands: throwing decisions, arcs, new items, tap circles and hits.
#include "view/game/Spot.h"

#include <vector>

#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "view/data/LevelData7.h"
#include "view/data/MagicInfo.h"
#include "view/game/GameView7.h"
#include "view/game/MagicThrown.h"
#include "view/game/Target.h"

namespace {

// TAG_THROW marks the running copy of the hand's throw, so that fire() can stop that one action by
// its tag.
enum ActionTag { TAG_FLIGHT = 1, TAG_THROW };

// Axis-aligned boxes meet (edges touching count).
bool boxesMeet(zen::Rect a, zen::Rect b) {
    // For example, spans 0..10 and 10..20 meet, because 10 <= 10 holds in both comparisons of that
    // axis.
    return a.origin.x <= b.origin.x + b.size.width && b.origin.x <= a.origin.x + a.size.width &&
           a.origin.y <= b.origin.y + b.size.height && b.origin.y <= a.origin.y + a.size.height;
}

}  // namespace

// A hand that fails to initialise is deleted here and null is returned. One that succeeds is
// autoreleased, so the caller must add it to a parent or retain it.
Spot* Spot::create(int index, GameView7* scene, LevelData7* difficulty) {
    auto* spot = new Spot();
    if (spot->initWith(index, scene, difficulty)) {
        spot->autorelease();
        return spot;
    }
    delete spot;
    return nullptr;
}

bool Spot::initWith(int spotIndex, GameView7* owner, LevelData7* record) {
    if (!zen::Node::init()) return false;
    index = spotIndex;
    scene = owner;
    difficulty = record;
    winSize = zen::Director::shared().getWinSize();
    thrownList = zen::ObjectArray<MagicThrown>::create();

    // A missing frame gives a blank sprite, so hand is set before the methods below use it without
    // a null check.
    hand = zen::Sprite::createWithFrameName("hand_01.png");
    if (!hand) hand = zen::Sprite::create();
    addChild(hand);
    setChickInHand();
    // Prepared once and copied for each throw. Its last step refills the hand, so the length of
    // this animation is also the shortest gap between two throws.
    handThrowAction = static_cast<zen::Action*>(zen::Sequence::create(
        {Utils::getAnimate("hand", 3, 24.0f, 1), zen::Call::create([this] { setChickInHand(); })}));

    const float W = winSize.width;
    // With a width of 480 the hands stand at x 100, 240 and 380 for index 0, 2 and 1 taken from
    // left, right and middle: 0 gives 100, 1 gives 240 and 2 gives 380.
    const float x = index == 0 ? W * 0.25f - 20 : index == 2 ? W * 0.75f + 20 : W / 2;
    setPosition(x, hand->getContentSize().height / 2);
    return true;
}

void Spot::startWithTarget(Target* aim) {
    target = aim;
    // Two timers split the work: the slow one decides on throws, the fast one follows the items
    // already in the air.
    schedule(ZEN_TIMER(Spot::update), difficulty ? difficulty->getSpotInterval() : 1.0f);
    schedule(ZEN_TIMER(Spot::checkCollision), 0.02f);
}

// Flights run on the items themselves, so items in the air still fly on and land through
// onLanding(), but they are no longer tested against the target.
void Spot::stopThrowing() {
    unscheduleAllSelectors();
    stopAllActions();
    hand->stopAllActions();
}

void Spot::setNewTarget(Target* aim) {
    // Naming the current target again must change nothing, or index would flip a second time.
    if (!aim || aim == target) return;
    target = aim;
    // Only the aim changes, not the hand's position: index 0 becomes 2, so update() fires at
    // channel 5 instead of 1 and the arc crosses the screen.
    index = index == 0 ? 2 : 0;
    baseType = 1;
    // The three depths now use 0.88, 0.92 and 0.90 in place of 0.78, 0.82 and 0.95.
    thresholds[0] = 0.78f + 0.1f;
    thresholds[1] = 0.82f + 0.1f;
    thresholds[2] = 0.95f - 0.05f;
}

void Spot::update(float) {
    const int most = difficulty ? difficulty->getItemsPerHand() : 1;
    // Items leave the list when they land, hit or are tapped, and that is what frees a place for
    // the next throw.
    if (static_cast<int>(thrownList->count()) >= most) return;
    // About half of the ticks throw. Index 0, 1 and 2 map to channels 1, 3 and 5.
    if (Utils::getRand(0, 99) <= 49) fire(2 * index + 1);
}

void Spot::fire(int channel) {
    // The hand is empty from a throw until its animation has refilled it, so a call in between is
    // dropped.
    if (!target || !itemInHand || !scene) return;
    const float W = winSize.width, H = winSize.height;
    // Channels 1, 3 and 5 land 50 left of the middle, on it and 50 right of it: 25 * 1 - 75 = -50.
    const zen::Vec2 aim(W / 2 + 25.0f * channel - 75, 2 * H / 3 - 20);
    const zen::Vec2 start(getPositionX(), getPositionY() + hand->getContentSize().height);

    // The flying item is a new object of the same type. It becomes a child of the scene, while the
    // one in hand is a child of this node and uses other coordinates.
    MagicThrown* item = MagicThrown::create(itemInHand->getType());
    if (!item) return;
    item->setPosition(start);
    item->setAim(target, thresholds);
    scene->addChild(item, 3);
    // Listed before its flight starts, because onLanding() and onClicked() ignore an item that
    // isn't in the list.
    thrownList->add(item);
    item->thrown();

    hand->stopActionByTag(TAG_THROW);
    zen::Action* throwing = handThrowAction->copy();
    throwing->setTag(TAG_THROW);
    hand->runAction(throwing);
    itemInHand->removeFromParent(true);
    // Cleared so that setChickInHand() picks up a new item at the end of the throw; it returns
    // early while one is held.
    itemInHand = nullptr;

    const float seconds = difficulty ? difficulty->getItemFlightTime() : 1.5f;
    // The item shrinks to 0.4 over the same time as it travels, so its scale tells how deep it is.
    // checkCollision() relies on that.
    zen::Action* flight = zen::Sequence::create(
        {zen::Spawn::create(
             {zen::EaseOut::create(zen::CubicBezierTo::create(seconds, zen::Vec2(start.x, start.y + 160),
                                                              zen::Vec2(aim.x, aim.y + 50), aim),
                                   1.3f),
              zen::ScaleTo::create(seconds, 0.4f)}),
         zen::Call::create([this, item] { onLanding(item); })});
    flight->setTag(TAG_FLIGHT);
    item->runAction(flight);
}

void Spot::setChickInHand() {
    if (itemInHand) return;
    // The division gives 0 to 20. With typeSpan 2, the draws 0..9, 10..19 and 20..29 add 0, 1 and
    // 2 to baseType; 30 and above give plain baseType.
    const int c = Utils::getRand(0, 200) / 10;
    int type = c <= typeSpan ? baseType + c : baseType;
    // Drawn afterwards, so a coin replaces whatever type was chosen in about one case in ten.
    if (Utils::getRand(0, 99) <= 9) type = MagicThrown::TYPE_COIN;
    itemInHand = MagicThrown::create(type);
    if (itemInHand) addChild(itemInHand, -1);
}

void Spot::holdItem(int type) {
    if (itemInHand) itemInHand->removeFromParent(true);
    itemInHand = nullptr;
    itemInHand = MagicThrown::create(type);
    if (itemInHand) addChild(itemInHand, -1);
}

void Spot::checkCollision(float) {
    if (thrownList->empty()) return;
    // Every item in the air is looked at: one that has passed or missed never hides a later one.
    std::vector<MagicThrown*> flying(thrownList->begin(), thrownList->end());
    for (MagicThrown* item : flying) {
        Target* aimed = item->getAimedTarget();
        if (!aimed) continue;
        const float threshold = item->getThreshold(aimed->getLevel());
        const float scale = item->getScaleY();
        // For a target at depth 2 with threshold 0.95, the circle shows from just under 0.95 down
        // to 0.75.
        if (scale >= threshold || scale < threshold - CIRCLE_MARGIN || item->isPassed())
            item->hideTouchHint();
        else
            item->showTouchHint();
        // The hit test opens only below threshold - 0.25, here 0.70, so the circle has closed
        // before the item can hurt.
        if (item->isPassed() || scale >= threshold - HIT_MARGIN || !checkCollisions(item, aimed)) continue;
        // A coin, a protected target or one that has gone lets the item pass behind.
        if (aimed->isUnAttackable() || aimed->isDead() || item->isCoin() || !aimed->getParent()) {
            // The mark lasts for the rest of the flight: the item can't hit later when the
            // invincibility ends. It stays listed until it lands.
            item->setPassed();
            if (item->getParent()) item->getParent()->reorderChild(item, -1);
            continue;
        }
        aimed->playHit();
        aimed->reduceLife(item->getMagicInfo() ? item->getMagicInfo()->attack : 1);
        if (scene)
            scene->playHitEffect(
                zen::Vec2(aimed->getPositionX(),
                          aimed->getPositionY() + aimed->getContentSize().height / 2 * aimed->getScaleY()),
                aimed->getScaleY());
        // Taking the item off the list here keeps the next tick from counting the same hit again.
        onLanding(item);
        // Later items find the target dead and pass behind it, so this hand doesn't report the
        // same death twice.
        if (aimed->isDead() && scene) scene->onTargetDie(aimed);
    }
}

bool Spot::checkCollisions(MagicThrown* item, Target* aimed) const {
    const float w = item->getContentSize().width * item->getScaleX();
    const float h = item->getContentSize().height * item->getScaleY();
    const float tw = aimed->getContentSize().width * aimed->getScaleX();
    const float th = aimed->getContentSize().height * aimed->getScaleY();
    const zen::Rect itemBox(item->getPositionX() - w / 2, item->getPositionY() - h / 2, w, h);
    // Only the middle half of the target's width counts: a body 80 wide after scaling gives a box
    // 40 wide. Both positions are compared directly, so item and target must share one coordinate
    // space.
    const zen::Rect targetBox(aimed->getPositionX() - tw / 4, aimed->getPositionY() - th / 2, tw / 2, th);
    return boxesMeet(itemBox, targetBox);
}

void Spot::onLanding(MagicThrown* item) {
    // Keeps the item alive to the end of the method, even if the list held the last other
    // reference.
    zen::Retained<MagicThrown> held(item);
    // A hit, the end of the flight and a tap can each claim the item; the first one removes it and
    // the others find nothing to do.
    if (!thrownList->contains(item)) return;
    thrownList->remove(item);
    item->stopAllActions();
    item->playDropDown();
}

void Spot::onClicked(MagicThrown* item) {
    zen::Retained<MagicThrown> held(item);
    if (!thrownList->contains(item)) return;
    thrownList->remove(item);
    // The flight must stop before the burst, or it would go on moving the item and call
    // onLanding() at its end.
    item->stopAllActions();
    item->playClicked();
}
