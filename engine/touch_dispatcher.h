// Dispatches touches to targeted handlers (by priority, lower first) and then to multi-touch handlers.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/touch.h"

namespace zen {

/// Stage of a touch event.
enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

/// For each event, targeted handlers are asked in priority order (equal priority: the one added first);
/// a claimed touch goes only to its claimer afterwards, and a swallowed one never reaches multi-touch
/// handlers, which get the remaining touches as a set, also by priority. Handlers added or removed
/// during a dispatch take effect after it, except that a removed handler gets no further calls (it may
/// be gone). No touch is delivered while dispatch is disabled (during transitions). The dispatcher does
/// not own handlers.
class TouchDispatcher {
  public:
    /// Adds a handler asked one touch at a time; lower priority goes first; not owned.
    void addTargetedHandler(TargetedTouchHandler* handler, int priority, bool swallowsTouches);
    /// Adds a handler that gets the unswallowed touches as a set; not owned.
    void addMultiTouchHandler(MultiTouchHandler* handler, int priority);
    /// Removes a handler; it gets no further calls, also within the current dispatch.
    void removeHandler(TargetedTouchHandler* handler);
    void removeHandler(MultiTouchHandler* handler);
    /// Removes every handler.
    void removeAllHandlers();
    /// Whether the handler is registered (a pending removal counts as gone).
    bool hasHandler(const TargetedTouchHandler* handler) const;
    bool hasHandler(const MultiTouchHandler* handler) const;

    /// Off during transitions: events are dropped.
    void setDispatchEnabled(bool enabled) { dispatchEnabled = enabled; }
    bool isDispatchEnabled() const { return dispatchEnabled; }

    /// Delivers one event for touches with these ids and locations (design points). Touch objects live
    /// from BEGAN to ENDED/CANCELLED. A finger that lifts away from where it last moved first moves
    /// there (a MOVED event of those touches), so a handler that follows moves alone sees the whole
    /// drag; on every move, end and cancel the previous location is the last location delivered, and the
    /// location is where the finger lifted.
    void dispatch(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points);
    /// Cancels every live touch (e.g. when a transition starts or the app goes to the background).
    void cancelAll();
    /// Fingers down now.
    size_t liveTouchCount() const { return live.size(); }

    ~TouchDispatcher();

  private:
    struct TargetedEntry {
        TargetedTouchHandler* handler;
        int priority;
        bool swallows;
        unsigned long long order;
        std::vector<Touch*> claimed;
        bool removed = false;  // removed during a dispatch: no more calls, erased after it
    };
    struct MultiEntry {
        MultiTouchHandler* handler;
        int priority;
        unsigned long long order;
        bool removed = false;
    };
    struct PendingChange {
        bool add;
        bool targeted;
        TargetedEntry targetedEntry;
        MultiEntry multiEntry;
    };
    void applyPending();
    void deliver(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points);
    void deliverBegan(const std::vector<std::pair<int, Vec2>>& points);
    void deliverUpdate(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points);
    /// The move to the lift point of the fingers that lift away from their last location.
    void deliverFinalStretch(const std::vector<std::pair<int, Vec2>>& points);
    void deliverToMulti(TouchPhase phase, const std::vector<Touch*>& touches);
    bool isLive(const Touch* touch) const;

    std::vector<TargetedEntry> targeted;
    std::vector<MultiEntry> multi;
    std::vector<PendingChange> pending;
    std::map<int, Touch*> live;  // retained
    std::set<int> swallowed;     // live touch ids that a swallowing handler claimed
    unsigned long long nextOrder = 0;
    int dispatching = 0;  // nesting depth of dispatches
    bool dispatchEnabled = true;
};

}  // namespace zen
