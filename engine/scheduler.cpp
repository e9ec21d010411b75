// Timers: accumulate frame time per timer and fire those that are due, at most once per frame.
#include "engine/scheduler.h"

#include <algorithm>

namespace zen {

namespace {
// Absorbs float drift so that N frames of dt reach an interval of N * dt.
constexpr double TOLERANCE = 1e-4;
}  // namespace

Scheduler::~Scheduler() {
    updateDepth = 0;
    unscheduleAll();
}

Scheduler::Entry* Scheduler::find(Object* target) {
    for (Entry* entry : entries)
        if (entry->target == target) return entry;
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(Object* target) const {
    for (const Entry* entry : entries)
        if (entry->target == target) return entry;
    return nullptr;
}

void Scheduler::schedule(Object* target, TimerSelector selector, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    Entry* entry = find(target);
    if (!entry) {
        target->retain();
        entry = new Entry{target, paused, {}};
        entries.push_back(entry);
    }
    Timer* timer = nullptr;
    for (Timer& existing : entry->timers)
        if (existing.selector == selector) timer = &existing;
    if (!timer) {
        entry->timers.push_back(Timer{selector, 0, 0, 0, 0, false, false, false});
        timer = &entry->timers.back();
    }
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0;
    timer->elapsed = 0;
    timer->removed = false;
    timer->fresh = updateDepth > 0;
}

void Scheduler::unschedule(Object* target, TimerSelector selector) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Timer& timer : entry->timers)
        if (timer.selector == selector) timer.removed = true;
    if (updateDepth == 0) purge();
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Timer& timer : entry->timers) timer.removed = true;
    if (updateDepth == 0) purge();
}

void Scheduler::unscheduleAll() {
    for (Entry* entry : entries)
        for (Timer& timer : entry->timers) timer.removed = true;
    if (updateDepth == 0) purge();
}

bool Scheduler::isScheduled(Object* target, TimerSelector selector) const {
    const Entry* entry = find(target);
    if (!entry) return false;
    for (const Timer& timer : entry->timers)
        if (timer.selector == selector && !timer.removed) return true;
    return false;
}

void Scheduler::pauseTarget(Object* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(Object* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const Entry* entry : entries)
        for (const Timer& timer : entry->timers)
            if (!timer.removed) ++count;
    return count;
}

void Scheduler::update(float dt) {
    ++updateDepth;
    // Entries added by callbacks land at the end and hold only fresh timers, so indexing is safe.
    for (size_t e = 0; e < entries.size(); ++e) {
        Entry* entry = entries[e];
        if (entry->paused) continue;
        // The target stays alive while its own callbacks run, even if they unschedule everything.
        for (size_t i = 0; i < entry->timers.size(); ++i) {
            if (entry->paused) break;
            Timer& timer = entry->timers[i];
            if (timer.removed || timer.fresh) continue;
            timer.elapsed += dt;
            double due = timer.useDelay ? timer.delay : timer.interval;
            if (timer.elapsed + TOLERANCE < due) continue;
            float passed = static_cast<float>(timer.elapsed);
            TimerSelector selector = timer.selector;
            timer.elapsed = 0;
            timer.useDelay = false;
            if (timer.repeat == 0) {
                // Marked before the call so that a callback may schedule itself again.
                timer.removed = true;
            } else if (timer.repeat != REPEAT_FOREVER) {
                --timer.repeat;
            }
            // The callback may add timers to this entry: `timer` must not be used after it.
            (entry->target->*selector)(passed);
        }
    }
    --updateDepth;
    if (updateDepth == 0) {
        for (Entry* entry : entries)
            for (Timer& timer : entry->timers) timer.fresh = false;
        purge();
    }
}

void Scheduler::purge() {
    std::vector<Object*> released;
    size_t kept = 0;
    for (Entry* entry : entries) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
                     timers.end());
        if (timers.empty()) {
            released.push_back(entry->target);
            delete entry;
        } else {
            entries[kept++] = entry;
        }
    }
    entries.resize(kept);
    // Released last: a target's destructor may call back into the scheduler.
    for (Object* target : released) target->release();
}

}  // namespace zen
