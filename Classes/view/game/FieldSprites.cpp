// Shared pieces of the throwing games' playfields.
#include "view/game/FieldSprites.h"

#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "view/data/MagicInfo.h"

namespace field {

namespace {
// Tag of the hand's sweep, so that a throw animation can be stopped on its own.
const int kSweepTag = 71;
}  // namespace

zen::Sprite* spriteOrBlank(const std::string& frameName) {
    zen::Sprite* sprite = zen::Sprite::createWithFrameName(frameName);
    return sprite ? sprite : zen::Sprite::create();
}

zen::IntervalAction* animate(const char* name, int frames, float fps, int start) {
    return Utils::getAnimate(name, frames, fps, start);
}

// The copy leaves the prepared action free to be run again, on this node or another. A null node
// or action is skipped.
void runCopy(zen::Node* node, zen::Action* prepared, int tag) {
    if (!node || !prepared) return;
    zen::Action* copy = prepared->copy();
    copy->setTag(tag);
    node->runAction(copy);
}

void playAuraWindow(zen::Sprite* aura, zen::Action* loop, float seconds, std::function<void()> onEnd) {
    if (!aura) return;
    // A window still running is dropped here with its pending `onEnd`, so overlapping windows end
    // once, counted from the latest call. With `seconds` 5 the aura hides and `onEnd` runs after 7
    // s, the blinks included.
    aura->stopAllActions();
    runCopy(aura, loop);
    aura->runAction(
        zen::Sequence::create({zen::Show::create(), zen::Delay::create(seconds), zen::Blink::create(2, 3),
                               zen::Call::create([aura, end = std::move(onEnd)] {
                                   aura->setVisible(false);
                                   if (end) end();
                               })}));
}

void removeLater(zen::Node* node) {
    if (!node) return;
    // The retain paired with autorelease keeps the node alive past the removal, which may drop the
    // last other reference while its own action is still on the call stack.
    node->retain();
    node->autorelease();
    node->removeFromParent(true);
}

void playHitSpark(zen::Node* layer, zen::Vec2 at, int z) {
    zen::Sprite* spark = zen::Sprite::createWithFrameName("hitef/hit_01.png");
    if (!spark) return;
    spark->setPosition(at);
    layer->addChild(spark, z);
    spark->runAction(zen::Sequence::create({animate("hitef/hit", 6), zen::Call::create(&removeLater)}));
}

void breakItem(zen::Sprite* item, MagicInfo* magic) {
    // Stopping the flight makes the item break where it is, and drops any landing call still
    // waiting in its actions.
    item->stopAllActions();
    if (!magic || magic->getBrokenFrames() <= 0) {
        removeLater(item);
        return;
    }
    // The two run side by side: the scale snaps back in 0.01 s while the broken frames play, and
    // the node goes after both.
    item->runAction(zen::Sequence::create(
        {zen::Spawn::create({animate(magic->getBrokenImgs().c_str(), magic->getBrokenFrames()),
                             zen::ScaleTo::create(0.01f, 1.0f)}),
         zen::Call::create(&removeLater)}));
}

SweepingHand SweepingHand::add(zen::Node* layer, float width) {
    if (zen::Sprite* bottom = zen::Sprite::createWithFrameName("gameBottom.png")) {
        bottom->setPosition(width / 2, bottom->getContentSize().height / 2);
        layer->addChild(bottom, 0);
    }
    SweepingHand parts;
    parts.hand = spriteOrBlank("hand_01.png");
    // Half the hand's width is kept at both ends: a hand 80 wide on a width of 480 sweeps x from
    // 40 to 440.
    const zen::Size size = parts.hand->getContentSize();
    parts.hand->setPosition(size.width / 2, size.height / 2);
    layer->addChild(parts.hand, 4);
    const float y = parts.hand->getPositionY();
    zen::Action* sweep = zen::RepeatForever::create(
        zen::Sequence::create({zen::MoveTo::create(1.5f, zen::Vec2(width - size.width / 2, y)),
                               zen::MoveTo::create(1.5f, zen::Vec2(size.width / 2, y))}));
    sweep->setTag(kSweepTag);
    parts.hand->runAction(sweep);
    return parts;
}

zen::FiniteTimeAction* SweepingHand::makeThrow(std::function<void()> ready) {
    return zen::Sequence::create({animate("hand", 3, 24.0f), zen::Call::create(std::move(ready))});
}

zen::Vec2 SweepingHand::getThrowPoint() const {
    // The hand's y is half its height, so the point lies one and a half hand heights above the
    // layer's bottom.
    return zen::Vec2(hand->getPositionX(), hand->getPositionY() + hand->getContentSize().height);
}

int SweepingHand::getThirdUnder(float width) const {
    const float x = hand->getPositionX();
    // A border belongs to the lane on its right: with a width of 480, x 159 gives 0, 160 gives 1
    // and 320 gives 2.
    return x < width / 3 ? 0 : x < 2 * width / 3 ? 1 : 2;
}

}  // namespace field
