// Runs the actions of every node once per frame; pauses and stops them per node.
#pragma once

#include <vector>

#include "engine/object.h"

namespace zen {

class Action;
class Node;

/// Owns running actions (retained) and retains each node while it has actions. Actions added or
/// removed from inside an action's step take effect safely.
class ActionManager {
  public:
    /// Starts `action` on `target`; the action must not be running elsewhere (use copy()).
    void addAction(Action* action, Node* target, bool paused);
    /// Stops the action and releases it; unknown actions are ignored.
    void removeAction(Action* action);
    /// Stops the first action with the tag on the target.
    void removeActionByTag(int tag, Node* target);
    /// Stops every action of the target and lets go of the target.
    void removeAllActionsFromTarget(Node* target);
    /// Stops every action of every target.
    void removeAllActions();
    /// The first running action with the tag on the target, or null (not retained for the caller).
    Action* getActionByTag(int tag, Node* target) const;
    /// Actions still running on the target (removed ones not counted).
    size_t numberOfRunningActionsInTarget(Node* target) const;
    /// Pausing keeps the target's actions where they are; resuming goes on from there.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    /// Steps every running action of every unpaused target by dt seconds; finished ones are removed.
    void update(float dt);

    ~ActionManager();

  private:
    struct Slot {
        Action* action;  // retained
        bool removed;    // dropped during an update; erased afterwards
        bool fresh;      // added during the current update: first stepped in the next one
    };
    struct Entry {
        Node* target;
        bool paused;
        std::vector<Slot> actions;
    };
    Entry* find(Node* target);
    const Entry* find(Node* target) const;
    void purge();

    // In the order the targets got their first action, which is the order they are stepped in.
    std::vector<Entry*> entries;
    int updateDepth = 0;
};

}  // namespace zen
