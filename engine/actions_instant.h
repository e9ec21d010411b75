// Actions that happen at once: show, hide, mirror, and calls back into the game.
#pragma once

#include <functional>

#include "engine/action.h"

namespace zen {

/// Makes the node visible.
class Show : public InstantAction {
  public:
    /// An autoreleased show action.
    static Show* create();
    /// Nothing to set up.
    bool init() { return true; }
    void update(float t) override;
    Action* copy() const override;
};

/// Makes the node invisible.
class Hide : public InstantAction {
  public:
    /// An autoreleased hide action.
    static Hide* create();
    /// Nothing to set up.
    bool init() { return true; }
    void update(float t) override;
    Action* copy() const override;
};

/// Sets the node's horizontal mirror flag.
class FlipX : public InstantAction {
  public:
    /// An autoreleased action that sets the mirror flag to `flipped`.
    static FlipX* create(bool flipped);
    /// Remembers the flag to set.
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
/// Casts a member function of an Object subclass for Call::create.
#define ZEN_CALL(method) static_cast<zen::CallSelector>(&method)
#define ZEN_CALL_NODE(method) static_cast<zen::CallNodeSelector>(&method)

/// Calls a function once. The target of a member-function call is retained until the action goes.
class Call : public InstantAction {
  public:
    /// Calls target->selector(); the target is retained.
    static Call* create(Object* target, CallSelector selector);
    /// Calls target->selector(node) with the node the action runs on; the target is retained.
    static Call* create(Object* target, CallNodeSelector selector);
    /// Calls the function; what it captures is not retained.
    static Call* create(std::function<void()> function);
    /// Calls the function with the node the action runs on.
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
