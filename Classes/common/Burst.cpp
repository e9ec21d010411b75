// Sparks spread evenly round the circle with a little jitter, a flash ring, then the node goes.
#include "common/Burst.h"

#include <algorithm>
#include <cmath>

#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/sprite.h"

// Builds a short effect that cleans up after itself: play attaches the node, init starts the ring
// and sparks together, and a timed removal outlasts their actions.
const char* const Burst::SPARK_FRAME = "pop/spark.png";
const char* const Burst::RING_FRAME = "pop/ring.png";

namespace {

constexpr float kSeconds = 0.55f;

}  // namespace

// The burst is gone about 0.6 s later, so callers must not keep the returned pointer.
Burst* Burst::play(zen::Node* parent, zen::Vec2 at, int z, zen::Color3 tint, int sparks, float radius) {
    if (!parent) return nullptr;
    auto* burst = zen::createAutoreleased<Burst>(tint, sparks, radius);
    if (!burst) return nullptr;
    burst->setPosition(at);
    parent->addChild(burst, z);
    return burst;
}

bool Burst::init(zen::Color3 tint, int sparks, float radius) {
    if (!zen::Node::init()) return false;
    if (zen::Sprite* ring = zen::Sprite::createWithFrameName(RING_FRAME)) {
        ring->setColor(tint);
        ring->setScale(0.3f);
        addChild(ring);
        // The ring grows to 2.2 radii across: radius 44 and a 64-point frame give scale 1.5125.
        // The floor of 1 avoids dividing by a zero width.
        const float to = radius * 2.2f / std::max(1.0f, ring->getContentSize().width);
        ring->runAction(zen::Spawn::create(
            {zen::EaseOut::create(zen::ScaleTo::create(0.3f, to), 2.0f),
             zen::Sequence::create({zen::Delay::create(0.12f), zen::FadeOut::create(0.2f)})}));
    }
    // With 10 sparks the step is 36 degrees and the jitter a quarter of it: the first three fly at
    // -9, 36 and 81 degrees. A count of zero or less skips the loop, and so the division.
    for (int k = 0; k < sparks; ++k) {
        zen::Sprite* spark = zen::Sprite::createWithFrameName(SPARK_FRAME);
        if (!spark) break;
        // A fixed jitter: effects never draw from the game's random numbers, which decide its rounds.
        const float angle = 6.2831853f * (static_cast<float>(k) + 0.25f * static_cast<float>(k % 3 - 1)) /
                            static_cast<float>(sparks);
        // Four reaches repeat, from 0.7 to 1.0 of the radius: 30.8, 35.2, 39.6 and 44 points for
        // 44.
        const float reach = radius * (0.7f + 0.1f * static_cast<float>(k % 4));
        spark->setColor(k % 2 ? zen::Color3(255, 255, 255) : tint);
        spark->setScale(k % 3 ? 1.0f : 1.4f);
        spark->setRotation(static_cast<float>(k) * 37.0f);
        addChild(spark);
        spark->runAction(zen::Spawn::create(
            {zen::EaseOut::create(
                 zen::MoveBy::create(kSeconds, zen::Vec2(std::cos(angle) * reach, std::sin(angle) * reach)),
                 2.5f),
             zen::RotateBy::create(kSeconds, 180.0f), zen::ScaleTo::create(kSeconds, 0.3f),
             zen::Sequence::create(
                 {zen::Delay::create(kSeconds * 0.5f), zen::FadeOut::create(kSeconds * 0.5f)})}));
    }
    // Must stay longer than kSeconds, when the sparks' fade ends, or they would vanish early.
    transient::removeAfter(this, kSeconds + 0.05f);
    return true;
}
