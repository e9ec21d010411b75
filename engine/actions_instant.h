// Actions that happen at once: show, hide, mirror, and calls back into the game.
#pragma once

#include <functional>

#include "engine/action.h"

namespace zen {

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Action* copy() const override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Action* copy() const override;
};

/// Sets the node's horizontal mirror flag.
class FlipX : public InstantAction {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped) {
        flip = flipped;
        return true;
    }
    void update(float t) override;
    Action* copy() const override;

protected:
    bool flip = false;
};

/// A member function of a target with no argument, as a callback.
using CallSelector = void (Object::*)();
/// A member function of a target that receives the node the action runs on.
using CallNodeSelector = void (Object::*)(Node*);
#define ZEN_CALL(method) static_cast<zen::CallSelector>(&method)
#define ZEN_CALL_NODE(method) static_cast<zen::CallNodeSelector>(&method)

/// Calls a function once. The target of a member-function call is retained until the action goes.
class Call : public InstantAction {
public:
    static Call* create(Object* target, CallSelector selector);
    static Call* create(Object* target, CallNodeSelector selector);
    static Call* create(std::function<void()> function);
    static Call* create(std::function<void(Node*)> function);
    ~Call() override;
    void update(float t) override;
    Action* copy() const override;

protected:
    Object* callTarget = nullptr;
    CallSelector selector = nullptr;
    CallNodeSelector nodeSelector = nullptr;
    std::function<void()> function;
    std::function<void(Node*)> nodeFunction;
};

}  // namespace zen
