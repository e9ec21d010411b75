// Base classes of actions: an action changes a node over time, driven by the action manager.
#pragma once

#include "engine/object.h"

namespace zen {

class Node;

/// An action runs on one target node. Actions are templates: copy() gives a fresh one for another node
/// (every user of a shared action runs its own copy).
class Action : public Object {
  public:
    /// Binds to the target and resets progress; called by the action manager when the action starts.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is removed.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    /// True once the action has finished; the action manager then removes it.
    virtual bool isDone() const = 0;
    /// A new autoreleased action with the same parameters and no progress.
    virtual Action* copy() const = 0;

    /// The node the action runs on, null before it starts (not owned).
    Node* getTarget() const { return target; }
    /// Tag for finding or removing the action on its node; TAG_NONE (-1) by default.
    int getTag() const { return tag; }
    void setTag(int value) { tag = value; }

  protected:
    Node* target = nullptr;  // not retained: the action manager retains the node
    int tag = -1;
};

/// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    /// Length in seconds; changing it affects only a run that starts afterwards.
    float getDuration() const { return duration; }
    void setDuration(float seconds) { duration = seconds; }

  protected:
    float duration = 0;
};

/// An action spread over its duration: step() accumulates time and calls update(elapsed / duration).
class IntervalAction : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds run since the action started.
    float getElapsed() const { return static_cast<float>(elapsed); }

  protected:
    bool initWithDuration(float seconds);
    /// Progress for the elapsed time: 1 within a tolerance of the end, so N steps of dt end an
    /// action of N * dt seconds exactly on the N-th step.
    float progress() const;
    double elapsed = 0;  // double: long actions must not drift
    bool firstTick = true;
};

/// An action that happens at once: its first step applies it and it is done.
class InstantAction : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done; }

  protected:
    bool done = false;
};

}  // namespace zen
