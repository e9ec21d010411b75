// Bar progress timers: the visible part of a sprite grows from a midpoint along the change rate.
#include "engine/progress_timer.h"

#include <algorithm>

#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace zen {

// Draws a cut-out of a sprite that the timer retains without making it a child, and animates how
// much of it shows. setPercentage() only stores a clamped number; draw() asks visibleRect() for
// the open part of the content rectangle, intersects it with the sprite's picture and maps the
// result back to texture pixels. ProgressTo reads its starting percentage when it starts on a
// node, then feeds interpolated values to setPercentage().
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* barSprite) {
    // A false return makes createAutoreleased() delete the timer, whose destructor copes with a
    // sprite that is still null.
    if (!Node::init() || !barSprite) return false;
    assignRetained(sprite, barSprite);
    anchorPoint = Vec2(0.5f, 0.5f);
    setContentSize(barSprite->getContentSize());
    return true;
}

ProgressTimer::~ProgressTimer() {
    releaseAndClear(sprite);
}

void ProgressTimer::setPercentage(float percent) {
    percentage = std::min(100.0f, std::max(0.0f, percent));
}

Rect ProgressTimer::visibleRect() const {
    float alpha = percentage / 100;
    // Per axis: half the visible fraction on each side of the midpoint, pushed back inside [0, 1].
    auto span = [alpha](float mid, float rate, float& low, float& high) {
        // With rate 1, midpoint 0 and 25 percent, half is 0.125: the span -0.125..0.125 is pushed
        // to 0..0.25, so the bar grows from the low edge. Rate 0 gives half 0.5, which ends as the
        // full 0..1 for any midpoint.
        float half = (1 - rate + alpha * rate) / 2;
        low = mid - half;
        high = mid + half;
        if (low < 0) {
            high -= low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
        // The span is at most 1 wide, so only rounding can leave low below zero here.
        low = std::max(0.0f, low);
    };
    float x0, x1, y0, y1;
    span(midpoint.x, std::min(1.0f, std::max(0.0f, changeRate.x)), x0, x1);
    span(midpoint.y, std::min(1.0f, std::max(0.0f, changeRate.y)), y0, y1);
    float w = contentSize.width, h = contentSize.height;
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

void ProgressTimer::draw(Renderer& renderer, const Affine& nodeToWorld) {
    SpriteFrame* frame = sprite ? sprite->getDisplayFrame() : nullptr;
    if (!frame || percentage <= 0) return;
    // Where the (trimmed) picture sits in the content rectangle, as a sprite draws it.
    Size size = frame->getRectSize();
    Vec2 offset = frame->getOffset();
    Rect quad(contentSize.width / 2 + offset.x - size.width / 2,
              contentSize.height / 2 + offset.y - size.height / 2, size.width, size.height);
    Rect shown = visibleRect();
    float left = std::max(quad.minX(), shown.minX()), right = std::min(quad.maxX(), shown.maxX());
    float bottom = std::max(quad.minY(), shown.minY()), top = std::min(quad.maxY(), shown.maxY());
    // A trimmed picture may lie wholly outside the visible part. The size checks also keep the
    // divisions below from dividing by zero.
    if (right <= left || top <= bottom || quad.size.width <= 0 || quad.size.height <= 0) return;
    // The same part of the picture, in its pixels (origin top-left).
    float u0 = (left - quad.minX()) / quad.size.width, u1 = (right - quad.minX()) / quad.size.width;
    // Node space counts y upwards and the texture downwards, so the top edge gives v0: the bottom
    // 10 of 40 points give v0 = 0.75 and v1 = 1.
    float v0 = (quad.maxY() - top) / quad.size.height, v1 = (quad.maxY() - bottom) / quad.size.height;
    const Rect& pixels = frame->getPixelRect();
    Rect source;
    if (frame->isRotated()) {
        // Stored turned a quarter clockwise: the picture's rows run along the stored x axis from the right.
        source = Rect(pixels.minX() + (1 - v1) * pixels.size.width, pixels.minY() + u0 * pixels.size.height,
                      (v1 - v0) * pixels.size.width, (u1 - u0) * pixels.size.height);
    } else {
        source = Rect(pixels.minX() + u0 * pixels.size.width, pixels.minY() + v0 * pixels.size.height,
                      (u1 - u0) * pixels.size.width, (v1 - v0) * pixels.size.height);
    }
    Color3 tint = sprite->getColor();
    // The two opacities multiply: 128 on the timer and 128 on the sprite give 64.
    auto alpha = static_cast<uint8_t>(opacity * sprite->getOpacity() / 255);
    renderer.drawTexture(frame->getTexture(), source, frame->isRotated(), nodeToWorld,
                         Rect(left, bottom, right - left, top - bottom),
                         Color4(tint.r, tint.g, tint.b, alpha), false);
}

void ProgressTimer::describe(Json::Value& out) const {
    Node::describe(out);
    out["percentage"] = percentage;
    if (sprite) out["frame"] = sprite->getFrameName();
}

ProgressTo* ProgressTo::create(float seconds, float percent) {
    return createAutoreleased<ProgressTo>(seconds, percent);
}

bool ProgressTo::init(float seconds, float percent) {
    to = percent;
    return initWithDuration(seconds);
}

void ProgressTo::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    // Read at the start, not in init(), so the action goes on from the percentage the timer has by
    // then. On a node of another kind update() does nothing.
    from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // From 20 to 100, t = 0.25 sets 40.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(from + (to - from) * t);
}

Action* ProgressTo::copy() const {
    // The starting percentage is left out because startWithTarget() reads it anew.
    return create(duration, to);
}

}  // namespace zen
