// Composite actions. Children are driven by update(t) of the parent; a child whose span is passed
// gets its final update(1) and stop() exactly once, in order, however large the frame step.
#include "engine/actions_composite.h"

#include <algorithm>

namespace zen {

namespace {
// Same tolerance as IntervalAction: a boundary reached within it counts as reached.
constexpr double TOLERANCE = 1e-4;

template <class T, class List>
T* makeComposite(const List& list) {
    // Both kinds of list become one vector, the form that init() takes.
    std::vector<FiniteTimeAction*> actions(list.begin(), list.end());
    return createAutoreleased<T>(actions);
}

// Null entries are dropped here, so the composites can walk their children without null checks.
void retainAll(std::vector<FiniteTimeAction*>& into, const std::vector<FiniteTimeAction*>& from) {
    for (FiniteTimeAction* action : from) {
        if (!action) continue;
        action->retain();
        into.push_back(action);
    }
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
    actions.clear();
}

// The copies are autoreleased and nobody owns them yet; the composite created from them retains
// them in its init().
std::vector<FiniteTimeAction*> copyAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) copies.push_back(static_cast<FiniteTimeAction*>(action->copy()));
    return copies;
}

float clampUnit(double value) {
    return static_cast<float>(std::min(1.0, std::max(0.0, value)));
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> list) {
    return makeComposite<Sequence>(list);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) {
    return makeComposite<Sequence>(list);
}

// The length is the sum of the children's: 0.3 s, 0.2 s and 0.5 s give 1 s. An empty list gives a
// zero-length sequence.
bool Sequence::init(const std::vector<FiniteTimeAction*>& list) {
    releaseAll(actions);
    retainAll(actions, list);
    float total = 0;
    for (FiniteTimeAction* action : actions) total += action->getDuration();
    return initWithDuration(total);
}

Sequence::~Sequence() {
    releaseAll(actions);
}

void Sequence::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    // No child is started here. Each one starts in update() when its turn comes, on the node as
    // the earlier children left it.
    current = 0;
    currentStarted = false;
}

void Sequence::stop() {
    // Only the child under way needs stopping: passed ones had their stop() in update() and later
    // ones never started. After the last child, current equals the size, hence the bound.
    if (current < actions.size() && currentStarted) actions[current]->stop();
    currentStarted = false;
    IntervalAction::stop();
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * duration;
    double start = 0;
    for (size_t i = 0; i < current && i < actions.size(); ++i) start += actions[i]->getDuration();
    while (current < actions.size() && target) {
        FiniteTimeAction* child = actions[current];
        double span = child->getDuration();
        if (!currentStarted) {
            child->startWithTarget(target);
            currentStarted = true;
        }
        // At t = 1 every remaining child is finished, whatever rounding the summed durations
        // carry. A zero-length child ends in the same call that reaches it.
        if (t >= 1 || now + TOLERANCE >= start + span) {
            child->update(1);
            // The child may have stopped (or restarted) this sequence from inside.
            if (!target || !currentStarted) return;
            child->stop();
            currentStarted = false;
            ++current;
            start += span;
            continue;
        }
        child->update(span > 0 ? clampUnit((now - start) / span) : 1);
        return;
    }
}

// The children are copied as well, because each holds its own target and progress and cannot serve
// two runs at once.
Action* Sequence::copy() const {
    return create(copyAll(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> list) {
    return makeComposite<Spawn>(list);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) {
    return makeComposite<Spawn>(list);
}

// The longest child sets the length: 0.2 s and 0.5 s give 0.5 s.
bool Spawn::init(const std::vector<FiniteTimeAction*>& list) {
    releaseAll(actions);
    retainAll(actions, list);
    float longest = 0;
    for (FiniteTimeAction* action : actions) longest = std::max(longest, action->getDuration());
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseAll(actions);
}

void Spawn::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    // Cleared for every run, so that a spawn started again drives all its children anew.
    finished.assign(actions.size(), false);
    for (FiniteTimeAction* action : actions) action->startWithTarget(node);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions.size(); ++i) {
        if (i < finished.size() && !finished[i]) {
            // Marked before stop(), so a nested stop of this spawn does not stop the same child
            // twice.
            finished[i] = true;
            actions[i]->stop();
        }
    }
    IntervalAction::stop();
}

// Children that end early are finished once and then skipped. With children of 0.2 s and 0.5 s, t
// = 0.5 means 0.25 s: the first gets update(1) and stop(), the second gets 0.25 / 0.5 = 0.5.
void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration;
    for (size_t i = 0; i < actions.size() && target; ++i) {
        if (finished[i]) continue;
        FiniteTimeAction* child = actions[i];
        double span = child->getDuration();
        bool ends = t >= 1 || now + TOLERANCE >= span;
        child->update(ends || span <= 0 ? 1 : clampUnit(now / span));
        // A child that stopped the spawn from inside its update was itself stopped by
        // Spawn::stop(), so nothing is left to do.
        if (!target) return;
        if (ends) {
            finished[i] = true;
            child->stop();
        }
    }
}

Action* Spawn::copy() const {
    return create(copyAll(actions));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned count) {
    return createAutoreleased<Repeat>(action, count);
}

bool Repeat::init(FiniteTimeAction* action, unsigned count) {
    if (!action) return false;
    assignRetained(inner, action);
    times = count;
    // A count of 0 gives zero length, and the inner action is then never started.
    return initWithDuration(action->getDuration() * count);
}

Repeat::~Repeat() {
    releaseAndClear(inner);
}

void Repeat::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    total = 0;
    if (times > 0) inner->startWithTarget(node);
}

void Repeat::stop() {
    // A target on the inner action means that a run is under way; between runs and after the last
    // one it is null.
    if (inner->getTarget()) inner->stop();
    IntervalAction::stop();
}

// One call may finish several runs. With an inner action of 0.5 s repeated 3 times, t = 0.8 means
// 1.2 s: the runs ending at 0.5 s and 1.0 s are completed, and the third gets (1.2 - 1.0) / 0.5 =
// 0.4.
void Repeat::update(float t) {
    double span = inner->getDuration();
    double now = static_cast<double>(t) * duration;
    while (total < times && target) {
        double runStart = total * span;
        if (t >= 1 || now + TOLERANCE >= runStart + span) {
            inner->update(1);
            if (!target) return;
            inner->stop();
            ++total;
            // Started again only while runs remain, so the inner action stays stopped after the
            // last one.
            if (total < times) inner->startWithTarget(target);
            continue;
        }
        inner->update(span > 0 ? clampUnit((now - runStart) / span) : 1);
        return;
    }
}

bool Repeat::isDone() const {
    // Goes by completed runs instead of elapsed time, so a repeat of 0 times is done from the
    // start.
    return total >= times;
}

Action* Repeat::copy() const {
    return create(static_cast<FiniteTimeAction*>(inner->copy()), times);
}

RepeatForever* RepeatForever::create(IntervalAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(IntervalAction* action) {
    if (!action) return false;
    assignRetained(inner, action);
    return true;
}

RepeatForever::~RepeatForever() {
    releaseAndClear(inner);
}

void RepeatForever::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    inner->startWithTarget(node);
}

void RepeatForever::stop() {
    if (inner->getTarget()) inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // The inner action is stepped, not updated, because it keeps its own elapsed time for each
    // run.
    inner->step(dt);
    // A long frame may finish several runs; a zero-length inner action runs once per frame.
    for (int runs = 0; target && inner->isDone() && runs < 1000; ++runs) {
        // Read before the restart resets the elapsed time. The excess goes into the next run: an
        // inner action of 0.5 s at 0.48 s, stepped by 0.05 s, restarts 0.03 s in, so the loop does
        // not fall behind.
        double overshoot = std::max(0.0, static_cast<double>(inner->getElapsed()) - inner->getDuration());
        inner->stop();
        // Stopping the inner action may have stopped this one too, which leaves no node to restart
        // on.
        if (!target) return;
        inner->startWithTarget(target);
        inner->step(static_cast<float>(overshoot));
        // Without excess time the new run has had its step of 0 and waits for the next frame; a
        // zero-length action would otherwise keep looping here.
        if (overshoot <= 0 || inner->getDuration() <= 0) break;
    }
}

Action* RepeatForever::copy() const {
    return create(static_cast<IntervalAction*>(inner->copy()));
}

}  // namespace zen
