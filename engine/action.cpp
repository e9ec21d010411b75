// Base behaviour of actions: binding to a target, time accumulation and instant completion.
#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace zen {

namespace {
// Absorbs float drift of summed frame times (same tolerance as the timers).
constexpr double TOLERANCE = 1e-4;
}  // namespace

void Action::startWithTarget(Node* node) {
    target = node;
}

// A stopped action has no target: composites use that to notice a stop made from inside a child.
void Action::stop() {
    target = nullptr;
}

bool IntervalAction::initWithDuration(float seconds) {
    duration = std::max(0.0f, seconds);
    return true;
}

void IntervalAction::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    elapsed = 0;
    firstTick = true;
}

float IntervalAction::progress() const {
    if (elapsed + TOLERANCE >= duration) return 1;
    return static_cast<float>(std::max(0.0, elapsed / duration));
}

void IntervalAction::step(float dt) {
    firstTick = false;
    elapsed += dt;
    update(progress());
}

bool IntervalAction::isDone() const {
    return elapsed + TOLERANCE >= duration;
}

void InstantAction::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    done = false;
}

void InstantAction::step(float) {
    // Done before the call: the call may stop or restart this very action.
    done = true;
    update(1);
}

}  // namespace zen
