// Easing: the inner action runs with its progress reshaped (Penner's curves).
#include "engine/actions_ease.h"

#include <cmath>

namespace zen {

// Wraps an interval action and feeds it reshaped progress: update passes t through the subclass's
// ease and hands the result to the inner action, which does the visible work. Start and stop are
// forwarded too, so the inner action runs on the same node as its wrapper. A successful init must
// come first, because start, stop and update use inner without a null check.
EaseAction::~EaseAction() {
    releaseAndClear(inner);
}

bool EaseAction::initWithAction(IntervalAction* action) {
    if (!action) return false;
    assignRetained(inner, action);
    return initWithDuration(action->getDuration());
}

void EaseAction::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    inner->startWithTarget(node);
}

void EaseAction::stop() {
    // An inner action that has no target is not running, so it is left alone.
    if (inner->getTarget()) inner->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    inner->update(ease(t));
}

EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(IntervalAction* action, float value) {
    rate = value;
    return initWithAction(action);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate);
}

// The inner action is copied too, so the two eases don't share its start values.
Action* EaseIn::copy() const {
    return create(static_cast<IntervalAction*>(inner->copy()), rate);
}

EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(IntervalAction* action, float value) {
    rate = value;
    return initWithAction(action);
}

float EaseOut::ease(float t) const {
    // At rate 2, t = 0.25 gives 0.5. Rate 0 has no reciprocal, so it maps straight to the end.
    return rate != 0 ? std::pow(t, 1 / rate) : 1;
}

Action* EaseOut::copy() const {
    return create(static_cast<IntervalAction*>(inner->copy()), rate);
}

EaseBackOut* EaseBackOut::create(IntervalAction* action) {
    return createAutoreleased<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // u runs from -1 to 0, which makes the result exactly 1 at the end. Halfway, u = -0.5 gives
    // 0.25 * 0.35079 + 1, about 1.088, so the inner action must accept progress above 1.
    float u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

Action* EaseBackOut::copy() const {
    return create(static_cast<IntervalAction*>(inner->copy()));
}

EaseSineOut* EaseSineOut::create(IntervalAction* action) {
    return createAutoreleased<EaseSineOut>(action);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * 1.5707963267948966f);
}

Action* EaseSineOut::copy() const {
    return create(static_cast<IntervalAction*>(inner->copy()));
}

}  // namespace zen
