// Timers: per-target callbacks with interval, repeat count and delay, paused and resumed per target.
#pragma once

#include <map>
#include <vector>

#include "engine/object.h"

namespace zen {

/// A timer callback: a member function of the target taking the seconds elapsed since its last call.
using TimerSelector = void (Object::*)(float);
#define ZEN_TIMER(method) static_cast<zen::TimerSelector>(&method)

/// Repeat count meaning "until unscheduled".
constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

/// Runs timers once per frame. A timer fires at most once per frame: on the first frame at which its
/// accumulated time reaches its interval (or its delay, for the first call), passing the accumulated
/// time; an interval shorter than a frame fires every frame. A small tolerance (1e-4 s) absorbs
/// float drift so a 1 s timer at 0.02 s per frame fires on exactly the 50th frame.
/// The scheduler retains a target while it has timers. Changes made from inside a callback are safe.
class Scheduler {
  public:
    /// Schedules (or re-times, if already scheduled) `selector` on `target`. `repeat` extra calls after
    /// the first (REPEAT_FOREVER for no end); the first call comes after `delay` if it is > 0, else
    /// after `interval`. A new target starts paused when `paused` is true.
    void schedule(Object* target, TimerSelector selector, float interval, unsigned repeat, float delay,
                  bool paused);
    /// Drops one timer; safe from inside its own call.
    void unschedule(Object* target, TimerSelector selector);
    /// Drops every timer of the target.
    void unscheduleAllForTarget(Object* target);
    /// Drops every timer of every target.
    void unscheduleAll();
    /// Whether the target has a live timer for the selector.
    bool isScheduled(Object* target, TimerSelector selector) const;
    /// Paused targets' timers do not advance.
    void pauseTarget(Object* target);
    /// Resumes a paused target's timers where they stopped.
    void resumeTarget(Object* target);
    /// True while the target's timers are paused.
    bool isTargetPaused(Object* target) const;
    /// Advances every timer by dt seconds and fires those that are due.
    void update(float dt);
    /// Live timers of all targets (for tests and leak checks).
    size_t timerCount() const;

    ~Scheduler();

  private:
    struct Timer {
        TimerSelector selector;
        float interval;
        unsigned repeat;  // calls still allowed after the next one
        float delay;
        double elapsed = 0;  // double: long intervals must not drift
        bool useDelay;
        bool removed = false;
        bool fresh = false;  // scheduled during the current update: waits for the next one
    };
    struct Entry {
        Object* target;
        bool paused;
        std::vector<Timer> timers;
    };
    Entry* find(Object* target);
    const Entry* find(Object* target) const;
    void purge();

    // In scheduling order of the targets, which is the order they fire in.
    std::vector<Entry*> entries;
    int updateDepth = 0;
};

}  // namespace zen
