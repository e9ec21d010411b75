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
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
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
