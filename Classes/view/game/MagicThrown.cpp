// Game 7's thrown items: the look in the hand, the flight animation, the tap circle, burst and break.
#include "view/game/MagicThrown.h"

#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "view/data/MagicInfo.h"
#include "view/game/FieldSprites.h"
#include "view/game/Target.h"

namespace {

// Indexed by item type, so the order must match MAGIC_TYPE: TYPE_BOTTLE is 3 and picks
// MAGIC_BOTTLE.
const int kItemIds[] = {MAGIC_CHICK, MAGIC_SLIPPER, MAGIC_BRICK, MAGIC_BOTTLE, MAGIC_GOLD};

using field::spriteOrBlank;

}  // namespace

MagicThrown* MagicThrown::create(int itemType) {
    auto* thrownItem = new MagicThrown();
    if (thrownItem->initWithType(itemType)) {
        thrownItem->autorelease();
        return thrownItem;
    }
    delete thrownItem;
    return nullptr;
}

bool MagicThrown::initWithType(int itemType) {
    if (!zen::Node::init()) return false;
    // A type out of range becomes a chick, which keeps the lookup in kItemIds within bounds: 7
    // turns into 0.
    type = itemType >= TYPE_CHICK && itemType <= TYPE_COIN ? itemType : TYPE_CHICK;
    item = MagicInfo::create(kItemIds[type]);
    if (!item) return false;
    // The flight animation is only prepared here and starts in thrown(). The chick's is not
    // wrapped in a loop; the coin's frames and the spin of the others repeat until stopped.
    if (type == TYPE_CHICK)
        flightAction = static_cast<zen::Action*>(Utils::getAnimate("chickready/chick_ready", 10, 12.0f, 1));
    else if (type == TYPE_COIN)
        flightAction = static_cast<zen::Action*>(
            zen::RepeatForever::create(Utils::getAnimate("gold/gold", 4, 12.0f, 1)));
    else
        flightAction =
            static_cast<zen::Action*>(zen::RepeatForever::create(zen::RotateBy::create(0.2f, 360)));

    itemSprite = spriteOrBlank(item->getItemImg());
    addChild(itemSprite);
    // How the item sits in the hand; a thrown item is placed at its start point afterwards.
    setPositionY(10);
    if (type == TYPE_CHICK) {
        setPositionY(20);
        itemSprite->runAction(zen::RepeatForever::create(Utils::getAnimate("chick/chick_fly", 7, 12.0f, 1)));
    } else if (type == TYPE_COIN) {
        itemSprite->setPositionY(7);
    } else if (type == TYPE_BOTTLE) {
        itemSprite->setScale(0.8f);
        setPosition(-6, 12);
    }

    circle = spriteOrBlank("ring.png");
    addChild(circle);
    // One pulse takes 0.5 s: 0.2 s down to 0.9 size and faint, 0.3 s back to full. It keeps
    // running while the circle is hidden.
    circle->runAction(zen::RepeatForever::create(zen::Sequence::create(
        {zen::Spawn::create({zen::ScaleTo::create(0.2f, 0.9f), zen::FadeTo::create(0.2f, 76)}),
         zen::Spawn::create({zen::ScaleTo::create(0.3f, 1.0f), zen::FadeTo::create(0.3f, 255)})})));
    // circleShown starts as true, so this call brings the flag and the sprite to hidden together.
    setCanTouch(false);
    setContentSize(itemSprite->getContentSize());
    initClickedEf();
    return true;
}

bool MagicThrown::isChick() const {
    return item && item->getId() == MAGIC_CHICK;
}

// The thresholds are copied, so later changes to the hand's own array don't reach an item already
// thrown.
void MagicThrown::setAim(Target* target, const float handThresholds[3]) {
    aimedTarget = target;
    for (int d = 0; d < 3; ++d) thresholds[d] = handThresholds[d];
}

// Runs a copy, leaving the stored action as an unused template.
void MagicThrown::thrown() {
    if (flightAction) itemSprite->runAction(flightAction->copy());
}

void MagicThrown::setCanTouch(bool canTouch) {
    circleShown = canTouch;
    circle->setVisible(canTouch);
}

void MagicThrown::showTouchHint() {
    if (!circleShown) setCanTouch(true);
}

void MagicThrown::hideTouchHint() {
    if (circleShown) setCanTouch(false);
}

// Uses the item's scale and not the circle's own, so the pulse doesn't change the tap area. A
// circle 120 wide on an item scaled to 0.5 gives 60 * 0.5 = 30.
float MagicThrown::getHintCircleSize() const {
    return circle->getContentSize().width / 2 * getScaleX();
}

// The particles are made hidden in advance and wait as children of the item until playClicked
// shows them.
void MagicThrown::initClickedEf() {
    burstAction = static_cast<zen::Action*>(Utils::getAnimate("clicked_ef", 3, 12.0f, 1));
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        zen::Sprite* particle = spriteOrBlank("clicked_ef_01.png");
        particle->setVisible(false);
        addChild(particle);
        particles.push_back(particle);
    }
}

void MagicThrown::playClicked() {
    itemSprite->stopAllActions();
    // The pulse has to stop first, or it would go on scaling and fading the clicked ring during
    // its last 0.1 s.
    circle->stopAllActions();
    circle->setDisplayFrameName("ring_clicked.png");
    circle->setVisible(true);
    itemSprite->setVisible(false);
    circle->runAction(zen::Sequence::create({zen::Delay::create(0.1f), zen::Hide::create()}));
    for (size_t i = 0; i < particles.size(); ++i) {
        zen::Sprite* particle = particles[i];
        particle->setVisible(true);
        // Picks a distance and then a sign, so a particle moves at least 7 along both axes and
        // none stays at the centre: 12 becomes either 12 or -12.
        const auto offset = [] {
            const float distance = static_cast<float>(Utils::getRand(7, 30));
            return Utils::getRand(0, 1) == 1 ? -distance : distance;
        };
        const float dx = offset(), dy = offset();
        // The spawn lasts as long as its longest branch, and only then does the final fade start.
        // Each particle needs its own copy of the burst, since one action can't run on several
        // sprites.
        std::vector<zen::FiniteTimeAction*> steps = {
            zen::Spawn::create(
                {zen::Sequence::create(
                     {zen::Delay::create(0.1f), static_cast<zen::FiniteTimeAction*>(burstAction->copy())}),
                 zen::EaseOut::create(zen::MoveBy::create(0.25f, zen::Vec2(dx, dy)), 1.4f),
                 zen::FadeTo::create(0.25f, 120)}),
            zen::FadeOut::create(0.05f)};
        // The burst is the item's last sight: when the last particle is done the item goes.
        if (i + 1 == particles.size()) steps.push_back(zen::Call::create([this] { leaveScene(); }));
        particle->runAction(zen::Sequence::create(steps));
    }
    // Only the list is emptied; the sprites remain children and play on. A second call would find
    // no particles and so start no second burst or removal.
    particles.clear();
}

// The circle goes first, so a breaking item can't be tapped. The broken frames then play on the
// item's sprite, and the removal follows as the last step of that sequence.
void MagicThrown::playDropDown() {
    itemSprite->stopAllActions();
    hideTouchHint();
    itemSprite->runAction(zen::Sequence::create(
        {Utils::getAnimate(item->getBrokenImgs().c_str(), item->getBrokenFrames(), 12.0f, 1),
         zen::Call::create([this] { leaveScene(); })}));
}

// Reached from an action running on one of the item's own children, so the removal is handed to
// removeLater instead of being done on the spot.
void MagicThrown::leaveScene() {
    field::removeLater(this);
}
