// Steps running actions per target, safely against additions and removals made by the actions.
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"

namespace zen {

ActionManager::~ActionManager() {
    updateDepth = 0;
    removeAllActions();
}

// A null target is never stored, as addAction refuses it, so looking up the target of a stopped
// action finds no entry.
ActionManager::Entry* ActionManager::find(Node* target) {
    for (Entry* entry : entries)
        if (entry->target == target) return entry;
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(Node* target) const {
    for (const Entry* entry : entries)
        if (entry->target == target) return entry;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action runs on one node at a time; a running one is refused rather than restarted under
    // its first user.
    if (action->getTarget()) return;
    Entry* entry = find(target);
    if (!entry) {
        // The node is retained once per entry, not once per action; purge() gives that reference
        // back when the entry's last slot goes.
        target->retain();
        // The paused argument counts only here: a target that already has an entry keeps its own
        // pause state.
        entry = new Entry{target, paused, {}};
        entries.push_back(entry);
    }
    action->retain();
    // A slot added while an update runs is marked fresh, so the loop that may still reach it
    // passes it over until the next update.
    entry->actions.push_back(Slot{action, false, updateDepth > 0});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The lookup must come before stop(), which clears the action's target.
    Entry* entry = find(action->getTarget());
    if (!entry) return;
    for (Slot& slot : entry->actions) {
        if (slot.action == action && !slot.removed) {
            // Marked before stop(), so that a removal made from inside stop() passes this slot
            // over and does not stop the action twice.
            slot.removed = true;
            action->stop();
            break;
        }
    }
    if (updateDepth == 0) purge();
}

// Takes the oldest match only: with two actions tagged 7, a second call is needed for the other
// one.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Slot& slot : entry->actions) {
        if (!slot.removed && slot.action->getTag() == tag) {
            slot.removed = true;
            slot.action->stop();
            break;
        }
    }
    if (updateDepth == 0) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // stop() may run game code that adds actions to this entry: walk by index.
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].removed) continue;
        entry->actions[i].removed = true;
        entry->actions[i].action->stop();
    }
    if (updateDepth == 0) purge();
}

void ActionManager::removeAllActions() {
    for (size_t e = 0; e < entries.size(); ++e) removeAllActionsFromTarget(entries[e]->target);
    if (updateDepth == 0) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->actions)
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    // Fresh and paused actions count too; only slots marked as removed are left out.
    const Entry* entry = find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (const Slot& slot : entry->actions)
        if (!slot.removed) ++count;
    return count;
}

// The flag lives in the entry, so pausing a node without actions leaves no trace and
// isTargetPaused() then answers false.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    // While the depth is above zero, removals only mark slots, which keeps the indices and entry
    // pointers of this loop valid.
    ++updateDepth;
    // Targets are released only in purge(), so every entry's node outlives this loop.
    for (size_t e = 0; e < entries.size(); ++e) {
        Entry* entry = entries[e];
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            // Tested before each action, so a pause made by one action also holds back the node's
            // later ones in this same frame.
            if (entry->paused) break;
            // A copy, because step() may add actions and move the vector's storage.
            Slot slot = entry->actions[i];
            if (slot.removed || slot.fresh) continue;
            Action* action = slot.action;
            action->step(dt);
            // The step may have removed the action or grown the vector: look the slot up again.
            Slot& after = entry->actions[i];
            // A slot removed during the step has already had its stop(), so it must not get a
            // second one.
            if (!after.removed && action->isDone()) {
                after.removed = true;
                action->stop();
            }
        }
    }
    --updateDepth;
    if (updateDepth == 0) {
        // Only the outermost update clears the fresh marks, so a nested one cannot step actions
        // added during the outer pass.
        for (Entry* entry : entries)
            for (Slot& slot : entry->actions) slot.fresh = false;
        purge();
    }
}

// Compacts slots and entries in place, keeping their order: with slots A (removed), B, C, B moves
// to index 0, C to index 1, and the size becomes 2. An entry left without slots is deleted and its
// node released.
void ActionManager::purge() {
    std::vector<Object*> released;
    size_t kept = 0;
    for (Entry* entry : entries) {
        auto& slots = entry->actions;
        size_t live = 0;
        for (Slot& slot : slots) {
            if (slot.removed)
                released.push_back(slot.action);
            else
                slots[live++] = slot;
        }
        slots.resize(live);
        if (slots.empty()) {
            released.push_back(entry->target);
            delete entry;
        } else {
            entries[kept++] = entry;
        }
    }
    entries.resize(kept);
    // Released last: destructors may call back into the action manager.
    for (Object* object : released) object->release();
}

}  // namespace zen
