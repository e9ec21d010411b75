// The ring's segments, each a short box turned to its place on the circle.
#include "common/ChargeRing.h"

#include <algorithm>
#include <cmath>

#include "common/ProgressBar.h"
#include "engine/renderer.h"

// Draws a ring of short boxes whose lit share is either a stored value or read from a progress
// bar. getPower makes that choice on each draw, so a followed bar never has to notify the ring.
// Visibility is separate: init hides the ring, and setPower or follow shows it.
ChargeRing* ChargeRing::create(float ringRadius) {
    return zen::createAutoreleased<ChargeRing>(ringRadius);
}

ChargeRing* ChargeRing::follow(zen::Node* parent, zen::Vec2 at, ProgressBar* powerBar, float ringRadius) {
    if (!parent || !powerBar) return nullptr;
    ChargeRing* ring = create(ringRadius);
    if (!ring) return nullptr;
    ring->bar = powerBar;
    // init left the ring hidden and setPower is not called here; at zero progress draw simply
    // returns early.
    ring->setVisible(true);
    ring->setPosition(at);
    parent->addChild(ring, 5);
    return ring;
}

bool ChargeRing::init(float ringRadius) {
    if (!zen::Node::init()) return false;
    radius = ringRadius;
    setVisible(false);
    return true;
}

void ChargeRing::setPower(float share) {
    power = std::max(0.0f, std::min(1.0f, share));
    setVisible(power > 0);
}

float ChargeRing::getPower() const {
    if (!bar || bar->getMaxProgress() <= 0) return power;
    // The clamp matters because a cycling bar can hold more than its maximum: 150 of 100 gives 1.
    return std::max(0.0f, std::min(1.0f, static_cast<float>(bar->getProgress()) / bar->getMaxProgress()));
}

void ChargeRing::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    const float share = getPower();
    if (share <= 0) return;
    const float step = 6.2831853f / SEGMENTS;
    const float length = radius * step * 0.8f, thickness = std::max(3.0f, radius * 0.16f);
    // Rounding up lights a segment once the share enters it: 0.5 lights 14, 0.51 (14.28) lights
    // 15. The small subtraction keeps float error from lighting one too many.
    const int filled = static_cast<int>(std::ceil(share * SEGMENTS - 0.001f));
    for (int k = 0; k < SEGMENTS; ++k) {
        // Clockwise from the top.
        const float angle = 1.5707963f - step * (static_cast<float>(k) + 0.5f);
        const float c = std::cos(angle), s = std::sin(angle);
        // The box's long side runs along the circle's tangent.
        zen::Affine place;
        place.a = -s;
        place.b = c;
        place.c = c;
        place.d = s;
        place.tx = c * radius;
        place.ty = s * radius;
        const zen::Affine m = nodeToWorld.concat(place);
        const bool lit = k < filled;
        const float heat = static_cast<float>(k) / SEGMENTS;
        const zen::Color4 rim(20, 8, 12, static_cast<uint8_t>(lit ? 230 : 120));
        // Drawn first and one point larger on each side, so it stays visible as a border round the
        // fill.
        renderer.drawSolid(m, zen::Rect(-length / 2 - 1, -thickness / 2 - 1, length + 2, thickness + 2), rim);
        if (!lit) continue;
        const zen::Color4 fill(255, static_cast<uint8_t>(230 - 190 * heat),
                               static_cast<uint8_t>(60 - 50 * heat), static_cast<uint8_t>(opacity));
        renderer.drawSolid(m, zen::Rect(-length / 2, -thickness / 2, length, thickness), fill);
    }
}
