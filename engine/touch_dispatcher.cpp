// Touch delivery: targeted handlers by priority with claiming and swallowing, then multi-touch sets.
#include "engine/touch_dispatcher.h"

#include <algorithm>

namespace zen {

namespace {

// Inserts behind the entries that sort before it, lower priority first and then lower order. With
// (priority, order) entries (-1, 2), (0, 0), (0, 1), a new (0, 3) lands last and a new (-1, 3)
// lands second.
template <class Entry>
void insertSorted(std::vector<Entry>& entries, Entry entry) {
    auto before = [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    };
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, before), std::move(entry));
}

// Entries flagged as removed do not count, so a handler removed during a dispatch can be added
// again within that same dispatch.
template <class Entry, class Handler>
bool listed(const std::vector<Entry>& entries, const Handler* handler) {
    return std::any_of(entries.begin(), entries.end(),
                       [handler](const Entry& e) { return e.handler == handler && !e.removed; });
}

bool holds(const std::vector<Touch*>& touches, const Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

}  // namespace

void TouchDispatcher::addTargetedHandler(TargetedTouchHandler* handler, int priority, bool swallowsTouches) {
    // A second add of a registered handler is ignored: the first priority and swallow setting stay
    // in force.
    if (!handler || hasHandler(handler)) return;
    // The order number is drawn at the call, even when the insertion is deferred, so handlers of
    // equal priority keep the order in which they were added.
    TargetedEntry entry{handler, priority, swallowsTouches, nextOrder++, {}, false};
    if (dispatching) {
        // The delivery loops index the handler lists, so nothing may be inserted while one runs.
        // The multi half is only a filler; the second flag tells applyPending which half to read.
        pending.push_back(PendingChange{true, true, entry, MultiEntry{nullptr, 0, 0, false}});
    } else {
        insertSorted(targeted, entry);
    }
}

void TouchDispatcher::addMultiTouchHandler(MultiTouchHandler* handler, int priority) {
    if (!handler || hasHandler(handler)) return;
    MultiEntry entry{handler, priority, nextOrder++, false};
    if (dispatching) {
        pending.push_back(PendingChange{true, false, TargetedEntry{nullptr, 0, false, 0, {}, false}, entry});
    } else {
        insertSorted(multi, entry);
    }
}

void TouchDispatcher::removeHandler(TargetedTouchHandler* handler) {
    // An add still waiting is dropped as well; otherwise applyPending would insert a handler its
    // owner has already withdrawn.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [handler](const PendingChange& c) {
                                     return c.targeted && c.targetedEntry.handler == handler;
                                 }),
                  pending.end());
    if (dispatching) {
        // Flagged rather than erased: an outer loop may be holding an index or a reference into
        // this list. The handler pointer is not followed again after this.
        for (auto& entry : targeted)
            if (entry.handler == handler) entry.removed = true;
    } else {
        targeted.erase(std::remove_if(targeted.begin(), targeted.end(),
                                      [handler](const TargetedEntry& e) { return e.handler == handler; }),
                       targeted.end());
    }
}

void TouchDispatcher::removeHandler(MultiTouchHandler* handler) {
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [handler](const PendingChange& c) {
                                     return !c.targeted && c.multiEntry.handler == handler;
                                 }),
                  pending.end());
    if (dispatching) {
        for (auto& entry : multi)
            if (entry.handler == handler) entry.removed = true;
    } else {
        multi.erase(std::remove_if(multi.begin(), multi.end(),
                                   [handler](const MultiEntry& e) { return e.handler == handler; }),
                    multi.end());
    }
}

// Live touches stay live, and swallowed ids stay swallowed, until their end or cancel arrives.
void TouchDispatcher::removeAllHandlers() {
    pending.clear();
    if (dispatching) {
        for (auto& entry : targeted) entry.removed = true;
        for (auto& entry : multi) entry.removed = true;
    } else {
        targeted.clear();
        multi.clear();
    }
}

bool TouchDispatcher::hasHandler(const TargetedTouchHandler* handler) const {
    if (listed(targeted, handler)) return true;
    // Waiting adds count as registered, so adding a handler twice within one dispatch does not
    // queue it twice.
    return std::any_of(pending.begin(), pending.end(), [handler](const PendingChange& c) {
        return c.targeted && c.targetedEntry.handler == handler;
    });
}

bool TouchDispatcher::hasHandler(const MultiTouchHandler* handler) const {
    if (listed(multi, handler)) return true;
    return std::any_of(pending.begin(), pending.end(), [handler](const PendingChange& c) {
        return !c.targeted && c.multiEntry.handler == handler;
    });
}

// Runs once no delivery loop is active. Erasing goes by the flag and not by the handler, so a
// handler removed and added again during the dispatch loses its old entry and gets the new one.
void TouchDispatcher::applyPending() {
    targeted.erase(
        std::remove_if(targeted.begin(), targeted.end(), [](const TargetedEntry& e) { return e.removed; }),
        targeted.end());
    multi.erase(std::remove_if(multi.begin(), multi.end(), [](const MultiEntry& e) { return e.removed; }),
                multi.end());
    std::vector<PendingChange> changes;
    changes.swap(pending);
    for (auto& change : changes) {
        if (change.targeted) {
            insertSorted(targeted, change.targetedEntry);
        } else {
            insertSorted(multi, change.multiEntry);
        }
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points) {
    if (dispatchEnabled) deliver(phase, points);
}

// Goes straight to deliver, so the cancels arrive even while dispatch is disabled.
void TouchDispatcher::cancelAll() {
    if (live.empty()) return;
    std::vector<std::pair<int, Vec2>> points;
    // Ids and locations are copied first because deliverUpdate erases from the live map as it
    // works through them.
    for (auto& entry : live) points.emplace_back(entry.first, entry.second->getLocation());
    deliver(TouchPhase::CANCELLED, points);
}

void TouchDispatcher::deliver(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points) {
    // A depth count, not a flag: a handler may call back into the dispatcher, and when that inner
    // delivery finishes the outer loops are still walking the lists.
    ++dispatching;
    if (phase == TouchPhase::BEGAN) {
        deliverBegan(points);
    } else {
        if (phase == TouchPhase::ENDED) deliverFinalStretch(points);
        deliverUpdate(phase, points);
    }
    if (--dispatching == 0) applyPending();
}

// Compares the object as well as the id, since after a nested cancel the same finger id may belong
// to a newer touch.
bool TouchDispatcher::isLive(const Touch* touch) const {
    auto it = live.find(touch->getId());
    return it != live.end() && it->second == touch;
}

void TouchDispatcher::deliverBegan(const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<Touch*> forMulti;
    std::vector<Touch*> held;  // keeps this event's touches alive even if a handler cancels them
    for (const auto& point : points) {
        if (live.count(point.first)) continue;  // a finger cannot go down twice
        auto* touch = new Touch();
        touch->init(point.first, point.second);
        // The map takes over the reference from new; the retain that follows is a second one for
        // the held list.
        live[point.first] = touch;
        touch->retain();
        held.push_back(touch);
        bool swallowedHere = false;
        for (size_t i = 0; i < targeted.size(); ++i) {
            if (targeted[i].removed) continue;
            // A handler that removed itself during the call gets no claim, even if it returned
            // true, and the touch is offered to the next one.
            if (targeted[i].handler->onTouchBegan(touch) && !targeted[i].removed) {
                targeted[i].claimed.push_back(touch);
                // Without swallowing, a claim does not stop the loop: later handlers may claim the
                // same touch too, and multi-touch handlers still receive it.
                if (targeted[i].swallows) {
                    swallowedHere = true;
                    break;
                }
            }
            if (!isLive(touch)) break;  // a handler cancelled it
        }
        // Also keeps the id of a cancelled touch out of the swallowed set, where it would affect
        // the next touch with that id.
        if (!isLive(touch)) continue;
        if (swallowedHere) {
            swallowed.insert(point.first);
        } else {
            forMulti.push_back(touch);
        }
    }
    deliverToMulti(TouchPhase::BEGAN, forMulti);
    for (Touch* touch : held) touch->release();
}

// A finger last at (10, 10) that lifts at (30, 10) gives a move from (10, 10) to (30, 10), then an
// end whose previous and current locations are both (30, 10). Cancels get no such move.
void TouchDispatcher::deliverFinalStretch(const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<std::pair<int, Vec2>> away;
    for (const auto& point : points) {
        auto it = live.find(point.first);
        if (it != live.end() && it->second->getLocation() != point.second) away.push_back(point);
    }
    if (!away.empty()) deliverUpdate(TouchPhase::MOVED, away);
}

void TouchDispatcher::deliverUpdate(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<Touch*> forMulti;
    std::vector<Touch*> held;
    for (const auto& point : points) {
        auto it = live.find(point.first);
        if (it == live.end()) continue;
        Touch* touch = it->second;
        touch->retain();
        held.push_back(touch);
        // Every event steps, at an unchanged point too: the previous location is the last one delivered.
        touch->moveTo(point.second);
        const bool isSwallowed = swallowed.count(point.first) > 0;
        for (size_t i = 0; i < targeted.size(); ++i) {
            // The reference stays valid across the handler call because the list neither grows nor
            // shrinks during a dispatch.
            TargetedEntry& entry = targeted[i];
            if (entry.removed || !holds(entry.claimed, touch)) continue;
            if (phase == TouchPhase::MOVED) {
                entry.handler->onTouchMoved(touch);
            } else if (phase == TouchPhase::ENDED) {
                entry.handler->onTouchEnded(touch);
            } else {
                entry.handler->onTouchCancelled(touch);
            }
            // Claiming stopped at the swallowing handler, so no later entry can hold this touch.
            if (targeted[i].swallows) break;
        }
        if (!isLive(touch)) continue;  // finished by a nested cancel
        if (!isSwallowed) forMulti.push_back(touch);
        if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
            // Forgotten before the multi-touch handlers hear of the end, so a cancelAll from one
            // of them does not finish this touch a second time.
            live.erase(point.first);
            swallowed.erase(point.first);
            // Claims are bare pointers; one left behind could match a later touch allocated at the
            // same address.
            for (auto& entry : targeted)
                entry.claimed.erase(std::remove(entry.claimed.begin(), entry.claimed.end(), touch),
                                    entry.claimed.end());
            // Drops the live map's reference; the held one keeps the object valid for the
            // multi-touch delivery below.
            touch->release();
        }
    }
    deliverToMulti(phase, forMulti);
    for (Touch* touch : held) touch->release();
}

// Each handler gets the same whole set in one call, and an empty set causes no call. The removed
// flag is read anew for each entry, so a handler can remove a later one in mid-loop.
void TouchDispatcher::deliverToMulti(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    for (size_t i = 0; i < multi.size(); ++i) {
        if (multi[i].removed) continue;
        MultiTouchHandler* handler = multi[i].handler;
        switch (phase) {
            case TouchPhase::BEGAN:
                handler->onTouchesBegan(touches);
                break;
            case TouchPhase::MOVED:
                handler->onTouchesMoved(touches);
                break;
            case TouchPhase::ENDED:
                handler->onTouchesEnded(touches);
                break;
            case TouchPhase::CANCELLED:
                handler->onTouchesCancelled(touches);
                break;
        }
    }
}

// Releases touches still down without sending cancels to the handlers.
TouchDispatcher::~TouchDispatcher() {
    for (auto& entry : live) entry.second->release();
    live.clear();
}

}  // namespace zen
