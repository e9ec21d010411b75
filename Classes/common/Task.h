// A one-shot delayed call that can be paused: after a delay it runs an action on a node.
#pragma once

#include "engine/object.h"

namespace zen {
class FiniteTimeAction;
class Node;
}  // namespace zen

class Task : public zen::Object {
  public:
    /// A task that runs `action` (usually a call) on `node` `delay` seconds after start(); both are
    /// retained until the task goes. Autoreleased: the scheduler keeps a started task alive.
    static Task* create(zen::Node* node, float delay, zen::FiniteTimeAction* action);
    bool init(zen::Node* node, float delay, zen::FiniteTimeAction* action);
    ~Task() override;

    /// Registers with the global scheduler, not paused.
    void start();
    /// Time spent paused does not count towards the delay; no effect once fired.
    void pause();
    void resume();
    /// The call will not happen: the task leaves the scheduler, or its handed-over action is stopped.
    void cancel();
    /// True once the action has been handed to the node.
    bool isFinished() const { return finished; }

  private:
    /// The scheduler's call after the delay: runs the action as one of the node's actions.
    void doFire(float dt);

    zen::Node* node = nullptr;                // retained
    float delay = 0;                          // seconds
    zen::FiniteTimeAction* action = nullptr;  // retained
    bool finished = false;
};
