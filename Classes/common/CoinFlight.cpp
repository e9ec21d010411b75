// The coin's arc: up and sideways first, then into the counter, shrinking a little.
#include "common/CoinFlight.h"

#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/sprite.h"

namespace coinflight {

// Sends a coin sprite along a curve and reports its landing. fly chains everything in one
// sequence: movement and scaling side by side, then the callback, then removal. If the frame is
// missing the callback runs at once, so the caller still hears of an arrival; with a null parent
// it never runs.
const char* const FRAME = "pop/coin.png";

zen::Sprite* fly(zen::Node* parent, zen::Vec2 from, zen::Vec2 to, int z, std::function<void()> arrived) {
    if (!parent) return nullptr;
    zen::Sprite* coin = zen::Sprite::createWithFrameName(FRAME);
    if (!coin) {
        if (arrived) arrived();
        return nullptr;
    }
    coin->setPosition(from);
    parent->addChild(coin, z);
    // The curve first swings away from its target: flying from x 100 to 300, this point is at x
    // 70.
    const zen::Vec2 rise(from.x + (from.x < to.x ? -30.0f : 30.0f), from.y + 60.0f);
    const zen::Vec2 near((rise.x + to.x) / 2, to.y + 20.0f);
    coin->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::EaseIn::create(zen::CubicBezierTo::create(SECONDS, rise, near, to), 1.6f),
                             zen::Sequence::create({zen::ScaleTo::create(0.12f, 1.3f),
                                                    zen::ScaleTo::create(SECONDS - 0.12f, 0.8f)})}),
         zen::Call::create([arrived]() {
             if (arrived) arrived();
         }),
         transient::removeSelf()}));
    return coin;
}

}  // namespace coinflight
