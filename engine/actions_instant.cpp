// Instant actions: visibility, mirroring and calls back into the game.
#include "engine/actions_instant.h"

#include "engine/node.h"

namespace zen {

// Actions whose whole effect happens in one update call, which ignores its progress argument.
// Show, Hide and FlipX set a property of the target node and do nothing without one. Call holds a
// callback in one of four forms, chosen by the create overload, and update invokes whichever is
// set.
Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float) {
    if (target) target->setVisible(true);
}

Action* Show::copy() const {
    return create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float) {
    if (target) target->setVisible(false);
}

Action* Hide::copy() const {
    return create();
}

FlipX* FlipX::create(bool flipped) {
    return createAutoreleased<FlipX>(flipped);
}

void FlipX::update(float) {
    if (target) target->setFlipX(flip);
}

Action* FlipX::copy() const {
    return create(flip);
}

namespace {
// Gives a blank autoreleased Call; the create overloads and copy then fill in the fields they
// need.
Call* makeCall() {
    auto* call = new Call();
    call->autorelease();
    return call;
}
}  // namespace

Call* Call::create(Object* callTarget, CallSelector selector) {
    Call* call = makeCall();
    assignRetained(call->callTarget, callTarget);
    call->selector = selector;
    return call;
}

Call* Call::create(Object* callTarget, CallNodeSelector selector) {
    Call* call = makeCall();
    assignRetained(call->callTarget, callTarget);
    call->nodeSelector = selector;
    return call;
}

Call* Call::create(std::function<void()> function) {
    Call* call = makeCall();
    call->function = std::move(function);
    return call;
}

Call* Call::create(std::function<void(Node*)> function) {
    Call* call = makeCall();
    call->nodeFunction = std::move(function);
    return call;
}

Call::~Call() {
    releaseAndClear(callTarget);
}

// Both member-function forms need callTarget, so a null one makes them do nothing. The function
// forms are tested because calling an empty std::function throws. The node handed on is null when
// the action has no target.
void Call::update(float) {
    Node* node = target;
    if (callTarget && selector) (callTarget->*selector)();
    if (callTarget && nodeSelector) (callTarget->*nodeSelector)(node);
    if (function) function();
    if (nodeFunction) nodeFunction(node);
}

// Copies all four callback forms, since just the one in use is set. The target is retained again
// because each Call releases its own reference when destroyed.
Action* Call::copy() const {
    Call* call = makeCall();
    assignRetained(call->callTarget, callTarget);
    call->selector = selector;
    call->nodeSelector = nodeSelector;
    call->function = function;
    call->nodeFunction = nodeFunction;
    return call;
}

}  // namespace zen
