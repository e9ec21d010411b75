// Actions spread over time: each maps progress t in [0, 1] onto one property of the target.
#include "engine/actions_interval.h"

#include <cmath>

#include "engine/node.h"

namespace zen {

// Each action stores its goal in init, reads the node's current state in startWithTarget, and
// computes an absolute value from both in update. Nothing is accumulated between frames, so the
// result depends on t alone and skipped frames cause no drift. Start must therefore run before
// update. Copies carry just the goal and the duration, and read their own start state when they
// are run.
MoveTo* MoveTo::create(float seconds, Vec2 position) {
    return createAutoreleased<MoveTo>(seconds, position);
}

bool MoveTo::init(float seconds, Vec2 position) {
    endPosition = position;
    return initWithDuration(seconds);
}

void MoveTo::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    startPosition = node->getPosition();
    // Fixed once per run. From x = 10 to x = 30 the delta is 20, so t = 0.25 puts the node at 15.
    delta = endPosition - startPosition;
}

void MoveTo::update(float t) {
    if (target) target->setPosition(startPosition + delta * t);
}

Action* MoveTo::copy() const {
    return create(duration, endPosition);
}

MoveBy* MoveBy::create(float seconds, Vec2 offset) {
    return createAutoreleased<MoveBy>(seconds, offset);
}

bool MoveBy::init(float seconds, Vec2 offset) {
    delta = offset;
    return initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    // Read at every start, so running the action again moves on from wherever the node is by then.
    startPosition = node->getPosition();
}

void MoveBy::update(float t) {
    // Writes start plus offset, not a step from the current position, so a position set by other
    // code during the move is overwritten at the next update.
    if (target) target->setPosition(startPosition + delta * t);
}

Action* MoveBy::copy() const {
    return create(duration, delta);
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
    // Uses the per-axis init with the same factor twice; the axes may still start from different
    // scales.
    return createAutoreleased<ScaleTo>(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    endX = scaleX;
    endY = scaleY;
    return initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    startX = node->getScaleX();
    startY = node->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target) return;
    // Each axis runs from its own start: 1 to 3 on x passes 2 at t = 0.5, whatever y does.
    target->setScaleX(startX + (endX - startX) * t);
    target->setScaleY(startY + (endY - startY) * t);
}

Action* ScaleTo::copy() const {
    return create(duration, endX, endY);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    return createAutoreleased<RotateBy>(seconds, degrees);
}

bool RotateBy::init(float seconds, float degrees) {
    angle = degrees;
    return initWithDuration(seconds);
}

void RotateBy::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    startAngle = node->getRotation();
}

void RotateBy::update(float t) {
    // The sum is not wrapped to a full turn: 350 degrees plus a turn of 20 ends at 370.
    if (target) target->setRotation(startAngle + angle * t);
}

Action* RotateBy::copy() const {
    return create(duration, angle);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    return createAutoreleased<FadeTo>(seconds, opacity);
}

bool FadeTo::init(float seconds, uint8_t opacity) {
    endOpacity = opacity;
    return initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    startOpacity = node->getOpacity();
}

void FadeTo::update(float t) {
    if (!target) return;
    float value = startOpacity + (static_cast<float>(endOpacity) - startOpacity) * t;
    // Rounds instead of truncating: fading from 255 to 0, t = 0.5 gives 127.5, which becomes 128.
    target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

Action* FadeTo::copy() const {
    return create(duration, endOpacity);
}

FadeIn* FadeIn::create(float seconds) {
    return createAutoreleased<FadeIn>(seconds);
}

// Overridden so that the copy is a FadeIn again; the inherited copy would build a plain FadeTo.
Action* FadeIn::copy() const {
    return create(duration);
}

FadeOut* FadeOut::create(float seconds) {
    return createAutoreleased<FadeOut>(seconds);
}

Action* FadeOut::copy() const {
    return create(duration);
}

Blink* Blink::create(float seconds, unsigned times) {
    return createAutoreleased<Blink>(seconds, times);
}

bool Blink::init(float seconds, unsigned count) {
    // At least one blink, because update divides by times.
    times = count > 0 ? count : 1;
    return initWithDuration(seconds);
}

void Blink::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    originalVisible = node->isVisible();
}

void Blink::update(float t) {
    if (!target) return;
    // The end is handled apart: fmod would bring t = 1 back to about the start of a slice, which
    // is the hidden half.
    if (t >= 1) {
        target->setVisible(originalVisible);
        return;
    }
    // Each of the `times` slices starts hidden and ends shown.
    float slice = 1.0f / times;
    // Position inside the current slice. With times = 2 a slice is 0.5, so t = 0.6 lies 0.1 into
    // the second one and is hidden, while t = 0.8 lies 0.3 in, past the middle at 0.25, and is
    // shown.
    float within = std::fmod(t, slice);
    target->setVisible(within > slice / 2);
}

void Blink::stop() {
    // A blink cut short may be in its hidden half, so visibility is put back here as well, before
    // the base class stops.
    if (target) target->setVisible(originalVisible);
    IntervalAction::stop();
}

Action* Blink::copy() const {
    return create(duration, times);
}

Delay* Delay::create(float seconds) {
    return createAutoreleased<Delay>(seconds);
}

// The duration is the only state, as update is empty.
Action* Delay::copy() const {
    return create(duration);
}

CubicBezierTo* CubicBezierTo::create(float seconds, Vec2 c1, Vec2 c2, Vec2 end) {
    return createAutoreleased<CubicBezierTo>(seconds, c1, c2, end);
}

bool CubicBezierTo::init(float seconds, Vec2 c1, Vec2 c2, Vec2 end) {
    control1 = c1;
    control2 = c2;
    endPosition = end;
    return initWithDuration(seconds);
}

void CubicBezierTo::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    startPosition = node->getPosition();
}

void CubicBezierTo::update(float t) {
    if (!target) return;
    float u = 1 - t;
    // Bernstein weights, which add up to 1 for every t. At t = 0 just the start counts and at t =
    // 1 just the end; at 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the curve is pulled
    // towards the control points without generally passing through them.
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    target->setPosition(startPosition * w0 + control1 * w1 + control2 * w2 + endPosition * w3);
}

Action* CubicBezierTo::copy() const {
    return create(duration, control1, control2, endPosition);
}

}  // namespace zen
