/*
 * Runs callbacks once per frame or at frame-counted intervals, grouped under a target pointer that
 * is compared and hashed but never dereferenced. While tick walks updates_ and targets_, new work
 * goes to the pending lists and removed work is only flagged dead, so neither vector grows or
 * shrinks under a running callback. Once both loops are done, tick clears inTick_, joinPending
 * moves the new work in and compact erases the dead. Pauses are recorded in pausedTargets_ and
 * copied into flags that the loops read without a lookup.
 */
#include "sched/Scheduler.h"

#include "base/FrameClock.h"

#include <algorithm>

namespace engine {

void Scheduler::scheduleUpdate(const void* target, Callback fn, bool paused) {
    if (!updateTargets_.insert(target).second) return;
    // Pausing here covers the whole target, its existing timers included. Passing false does not
    // resume: a target already paused stays so, and the new update starts paused with it.
    if (paused) pauseTarget(target);
    Update u{target, std::move(fn), paused || isTargetPaused(target), false};
    (inTick_ ? pendingUpdates_ : updates_).push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (updateTargets_.erase(target) == 0) return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (Update& u : *list) {
            if (u.target == target) u.dead = true;
        }
    }
    needsCompact_ = true;
    compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const { return updateTargets_.count(target) != 0; }

// The pointer leads into targets_, so it holds only until an entry is added or compact runs.
Scheduler::TargetTimers* Scheduler::findTarget(const void* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &targets_[it->second];
}

const Scheduler::TargetTimers* Scheduler::findTarget(const void* target) const {
    return const_cast<Scheduler*>(this)->findTarget(target);
}

// Searches the pending timers too, so a key scheduled earlier in the same tick counts as taken.
// Dead timers are skipped, which frees their key for reuse before compact has erased them.
Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) {
    if (TargetTimers* entry = findTarget(target)) {
        for (Timer& t : entry->timers) {
            if (!t.dead && t.key == key) return &t;
        }
    }
    for (PendingTimer& p : pendingTimers_) {
        if (p.target == target && !p.timer.dead && p.timer.key == key) return &p.timer;
    }
    return nullptr;
}

Scheduler::TargetTimers& Scheduler::targetEntry(const void* target) {
    if (TargetTimers* entry = findTarget(target)) return *entry;
    // The size before the push is the position the new entry gets. Its pause flag comes from
    // pausedTargets_, so a target paused while it had no timers still starts paused.
    index_[target] = targets_.size();
    targets_.push_back({target, isTargetPaused(target), {}});
    return targets_.back();
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval, unsigned repeat,
                         float delay, bool paused) {
    // For a live key the new callback, repeat count, delay and pause flag are all dropped; time
    // already accumulated counts towards the new interval.
    if (Timer* existing = findTimer(target, key)) {
        existing->intervalFrames = FrameClock::frames(interval);
        existing->intervalSeconds = interval;
        existing->updateEveryFrame();
        return;
    }
    if (paused) pauseTarget(target);
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.intervalFrames = FrameClock::frames(interval);
    timer.intervalSeconds = interval;
    timer.delayFrames = FrameClock::frames(delay);
    timer.useDelay = delay > 0;
    timer.repeat = repeat;
    timer.updateEveryFrame();
    if (inTick_) {
        pendingTimers_.push_back({target, std::move(timer)});
    } else {
        targetEntry(target).timers.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* timer = findTimer(target, key)) {
        timer->dead = true;
        needsCompact_ = true;
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (TargetTimers* entry = findTarget(target)) {
        for (Timer& timer : entry->timers) timer.dead = true;
    }
    for (PendingTimer& p : pendingTimers_) {
        if (p.target == target) p.timer.dead = true;
    }
    needsCompact_ = true;
    unscheduleUpdate(target);
    // The pause record does not depend on timers or updates existing, so it has to be dropped
    // separately.
    pausedTargets_.erase(target);
    // unscheduleUpdate returns early for a target without an update, so its timers still need this
    // call.
    compact();
}

void Scheduler::unscheduleAll() {
    for (TargetTimers& entry : targets_) {
        for (Timer& timer : entry.timers) timer.dead = true;
    }
    for (PendingTimer& p : pendingTimers_) p.timer.dead = true;
    for (Update& u : updates_) u.dead = true;
    for (Update& u : pendingUpdates_) u.dead = true;
    updateTargets_.clear();
    pausedTargets_.clear();
    needsCompact_ = true;
    compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
    if (TargetTimers* entry = findTarget(target)) entry->paused = true;
    if (updateTargets_.count(target)) {
        for (auto* list : {&updates_, &pendingUpdates_}) {
            for (Update& u : *list) {
                if (u.target == target) u.paused = true;
            }
        }
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (pausedTargets_.erase(target) == 0) return;
    if (TargetTimers* entry = findTarget(target)) entry->paused = false;
    if (updateTargets_.count(target)) {
        for (auto* list : {&updates_, &pendingUpdates_}) {
            for (Update& u : *list) {
                if (u.target == target) u.paused = false;
            }
        }
    }
}

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

// Counts pending timers and leaves out dead ones, so the number is also right in the middle of a
// tick.
size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const TargetTimers& entry : targets_) {
        n += static_cast<size_t>(std::count_if(entry.timers.begin(), entry.timers.end(), [](const Timer& t) { return !t.dead; }));
    }
    for (const PendingTimer& p : pendingTimers_) n += p.timer.dead ? 0 : 1;
    return n;
}

// Must not be called from a callback: the inner call would clear inTick_ and reshape the vectors
// the outer one is walking.
void Scheduler::tick() {
    ++frames_;
    inTick_ = true;

    for (Update& u : updates_) {
        if (!u.dead && !u.paused) u.fn(static_cast<float>(FrameClock::kFrameSeconds));
    }

    for (TargetTimers& entry : targets_) {
        for (Timer& timer : entry.timers) {
            // Tested before each timer because a callback may pause its own target; the timers
            // after it then neither fire nor gain time.
            if (entry.paused) break;
            if (timer.dead) continue;
            if (timer.everyFrame) {
                // The loop below, cut short: with nothing carried over the timer is due with exactly
                // this frame, fires once and again carries nothing. (A forever timer needs no count.)
                if (timer.repeat != kRepeatForever && ++timer.timesExecuted > timer.repeat) {
                    // Marked dead before the call, so a callback that schedules its own key again
                    // gets a new timer instead of altering this spent one.
                    timer.dead = true;
                    needsCompact_ = true;
                }
                timer.fn(static_cast<float>(FrameClock::kFrameSeconds));
                continue;
            }
            timer.elapsedFrames += 1.0;
            // Fire as often as the accumulated time allows (more than once only for sub-frame intervals).
            while (!timer.dead && !entry.paused) {
                // A pending delay replaces the first interval. With an interval of 2.5 frames the
                // timer fires on ticks 3, 5, 8 and 10, carrying 0.5 over from tick 3. With no
                // interval, due is all the time left, so one firing uses it up.
                double due = timer.useDelay ? timer.delayFrames : (timer.intervalFrames > 0 ? timer.intervalFrames : timer.elapsedFrames);
                if (!FrameClock::reachedFrames(timer.elapsedFrames, due)) break;
                timer.elapsedFrames -= due;
                // Interval firings pass the interval as it was given, not the frames that really
                // went by; delays and zero intervals pass the time consumed.
                float dt = timer.useDelay || timer.intervalFrames <= 0 ? static_cast<float>(FrameClock::seconds(due))
                                                                       : timer.intervalSeconds;
                timer.useDelay = false;
                ++timer.timesExecuted;
                // The first firing is not a repeat: with repeat 2 the third firing makes
                // timesExecuted 3, which exceeds 2 and ends the timer.
                bool usedUp = timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat;
                if (usedUp) {
                    timer.dead = true;
                    needsCompact_ = true;
                }
                timer.fn(dt);
                if (usedUp || timer.elapsedFrames <= FrameClock::kTolerance) break;
            }
            timer.updateEveryFrame();
        }
    }

    // Has to be cleared before compact, which does nothing while it is set.
    inTick_ = false;
    joinPending();
    compact();
}

void Scheduler::joinPending() {
    if (!pendingUpdates_.empty()) {
        for (Update& u : pendingUpdates_) {
            if (!u.dead) updates_.push_back(std::move(u));
        }
        pendingUpdates_.clear();
    }
    if (!pendingTimers_.empty()) {
        std::vector<PendingTimer> pending;
        pending.swap(pendingTimers_);
        for (PendingTimer& p : pending) {
            // targetEntry reads the pause state now, so a pause made after scheduling in the same
            // tick still applies.
            if (!p.timer.dead) targetEntry(p.target).timers.push_back(std::move(p.timer));
        }
    }
}

void Scheduler::compact() {
    // Erasing during a tick would destroy the callback being run and shift the elements being
    // walked; needsCompact_ stays set for the call at the end of tick.
    if (inTick_ || !needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    std::erase_if(pendingUpdates_, [](const Update& u) { return u.dead; });
    std::erase_if(pendingTimers_, [](const PendingTimer& p) { return p.timer.dead; });
    for (TargetTimers& entry : targets_) {
        std::erase_if(entry.timers, [](const Timer& t) { return t.dead; });
    }
    size_t before = targets_.size();
    std::erase_if(targets_, [](const TargetTimers& t) { return t.timers.empty(); });
    // Erasing shifts later entries down: when the second of three targets goes, the third moves
    // from position 2 to 1, so index_ is rebuilt.
    if (targets_.size() != before) {
        index_.clear();
        for (size_t i = 0; i < targets_.size(); ++i) index_[targets_[i].target] = i;
    }
}

} // namespace engine
