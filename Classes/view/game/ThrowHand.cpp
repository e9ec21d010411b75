// The throwing hand and the shared life of a thrown item.
#include "view/game/ThrowHand.h"

#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "view/data/MagicInfo.h"
#include "view/game/BaseGame.h"

namespace {

// The sweep runs on the same hand without this tag, so a new throw can replace the old one while
// the sweep goes on.
const int TAG_HAND_THROW = 71;
// Other items sit with their centre 15 below the hand's top edge; the chick is raised by the same
// 15, so its centre is level with that edge.
const float kChickRaise = 15;

}  // namespace

void ThrowHand::build(zen::Layer* layer, MagicInfo* item, bool chick, float width) {
    if (zen::Sprite* bottom = zen::Sprite::createWithFrameName("gameBottom.png")) {
        bottom->setPosition(width / 2, bottom->getContentSize().height / 2);
        layer->addChild(bottom, 0);
    }
    hand = throwfx::spriteOrBlank("hand_01.png");
    const zen::Size size = hand->getContentSize();
    hand->setPosition(size.width / 2, size.height / 2);
    layer->addChild(hand, 4);

    itemInHand = throwfx::spriteOrBlank(item ? item->getItemImg().c_str() : "chick.png");
    itemInHand->setPosition(size.width / 2, size.height - kChickRaise);
    // Being the hand's child, the item sweeps along with it, and z -1 draws it behind the fingers.
    hand->addChild(itemInHand, -1);
    // Built even when no chick is held, because refresh() may need it later.
    flutter =
        static_cast<zen::Action*>(zen::RepeatForever::create(Utils::getAnimate("chick/chick_fly", 7, 1)));
    if (chick) {
        itemInHand->setPositionY(itemInHand->getPositionY() + kChickRaise);
        itemInHand->runAction(flutter->copy());
    }
    throwAction = static_cast<zen::Action*>(zen::Sequence::create(
        {Utils::getAnimate("hand", 3, 24.0f, 1), zen::Call::create([this] { showItem(); })}));
    const float y = hand->getPositionY();
    // The hand's centre runs between half a hand from either side: with a width of 480 and a hand
    // 80 wide, from 40 to 440 and back in 3 s.
    hand->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::MoveTo::create(1.5f, zen::Vec2(width - size.width / 2, y)),
                               zen::MoveTo::create(1.5f, zen::Vec2(size.width / 2, y))})));
}

// The result changes with the sweep, so it must be read at the moment of the throw.
zen::Vec2 ThrowHand::getThrowPoint() const {
    return zen::Vec2(hand->getPositionX(), hand->getPositionY() + hand->getContentSize().height);
}

void ThrowHand::playThrow() {
    // Only hidden, not removed: the same sprite is used for the next item, and showItem() reveals
    // it when the hand's animation ends.
    itemInHand->setVisible(false);
    // A quick second throw also drops the first one's showItem() call, so the item stays hidden
    // until the newer throw is done.
    hand->stopActionByTag(TAG_HAND_THROW);
    zen::Action* action = throwAction->copy();
    action->setTag(TAG_HAND_THROW);
    hand->runAction(action);
}

void ThrowHand::showItem() {
    itemInHand->setVisible(true);
}

void ThrowHand::refresh(MagicInfo* item, bool chick) {
    // With no current item, the hand keeps the picture it has.
    if (!item) return;
    if (chick) {
        itemInHand->stopAllActions();
        itemInHand->runAction(flutter->copy());
        itemInHand->setPositionY(itemInHand->getPositionY() + kChickRaise);
    } else {
        itemInHand->setDisplayFrameName(item->getItemImg());
    }
}

void ThrowHand::stop() {
    // The check allows a call before build(). An interrupted throw doesn't reach showItem(), so
    // the item can stay hidden.
    if (hand) hand->stopAllActions();
}

namespace throwfx {

zen::Sprite* spriteOrBlank(const char* frameName) {
    zen::Sprite* sprite = zen::Sprite::createWithFrameName(frameName);
    return sprite ? sprite : zen::Sprite::create();
}

zen::Sprite* launchItem(zen::Layer* layer, MagicInfo* item, bool chick, zen::Vec2 start) {
    zen::Sprite* sprite = spriteOrBlank(item ? item->getItemImg().c_str() : "chick.png");
    layer->addChild(sprite, 3);
    sprite->setPosition(start);
    sprite->setSmooth(true);
    if (chick)
        sprite->runAction(Utils::getAnimate("chickready/chick_ready", 10, 1));
    else
        sprite->runAction(zen::RepeatForever::create(zen::RotateBy::create(0.2f, 360)));
    return sprite;
}

void breakItem(zen::Sprite* sprite, MagicInfo* item) {
    sprite->stopAllActions();
    // Without an item there are no break frames to read, so the sprite goes at once.
    if (!item) {
        removeLater(sprite);
        return;
    }
    // The near-instant ScaleTo undoes any shrinking from the flight. The group lasts as long as
    // its longer part, so the removal waits for the last break frame.
    sprite->runAction(zen::Sequence::create(
        {zen::Spawn::create({Utils::getAnimate(item->getBrokenImgs().c_str(), item->getBrokenFrames(), 1),
                             zen::ScaleTo::create(0.01f, 1.0f)}),
         zen::Call::create([](zen::Node* node) { removeLater(node); })}));
}

void playHitEffect(zen::Layer* layer, zen::Vec2 at, int z) {
    zen::Sprite* spark = zen::Sprite::createWithFrameName("hitef/hit_01.png");
    // The spark is mere decoration, so a missing frame skips it instead of putting up a blank
    // sprite.
    if (!spark) return;
    spark->setPosition(at);
    layer->addChild(spark, z);
    spark->runAction(zen::Sequence::create({Utils::getAnimate("hitef/hit", 6, 1),
                                            zen::Call::create([](zen::Node* node) { removeLater(node); })}));
}

void playHitComboEffect(zen::Layer* layer, zen::Vec2 at, int z, zen::Action* comboAnim) {
    zen::Sprite* burst = zen::Sprite::createWithFrameName("hitef/combo_01.png");
    if (!burst) return;
    burst->setPosition(at);
    burst->setScale(0.2f);
    layer->addChild(burst, z);
    // The caller's action is copied so that it can serve many bursts. A null one is replaced by a
    // zero delay, which keeps the sequence's shape.
    zen::FiniteTimeAction* anim =
        comboAnim ? static_cast<zen::FiniteTimeAction*>(comboAnim->copy()) : zen::Delay::create(0);
    burst->runAction(zen::Sequence::create({zen::ScaleTo::create(0.2f, 1.0f), anim,
                                            zen::Call::create([](zen::Node* node) { removeLater(node); })}));
}

void landItem(BaseGame* game, zen::ObjectArray<zen::Sprite>* items, zen::Node* node) {
    auto* item = static_cast<zen::Sprite*>(node);
    // The item may be running the action that called us; it stays alive until the frame ends.
    item->retain();
    item->autorelease();
    // Off the list first, so the item no longer counts as in flight while it breaks.
    items->remove(item);
    if (game->isOver()) {
        removeLater(item);
        return;
    }
    // The break frames are read from the current item before reduceMagic() spends it, as spending
    // may change which item is current.
    breakItem(item, game->getCurMagic());
    game->reduceMagic();
}

void removeLater(zen::Node* node) {
    // The extra reference is given back only when the autorelease pool is emptied, so removing the
    // node can't destroy it inside its own action.
    node->retain();
    node->autorelease();
    node->removeFromParent(true);
}

}  // namespace throwfx
