#include "sched/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kEpsilon = 1e-6;

// Intervals given in seconds that are whole frames are snapped to them, so k/60 s fires every k frames.
double toFrames(float seconds) {
    double frames = static_cast<double>(seconds) * 60.0;
    double whole = std::round(frames);
    return std::fabs(frames - whole) < 1e-3 ? whole : frames;
}

} // namespace

void Scheduler::scheduleUpdate(const void* target, Callback fn, bool paused) {
    for (const Update& u : updates_) {
        if (u.target == target && !u.dead) return;
    }
    updates_.push_back({target, std::move(fn), paused || isTargetPaused(target), false, inTick_ ? frames_ : 0});
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update& u : updates_) {
        if (u.target == target && !u.dead) {
            u.dead = true;
            u.fn = nullptr;
            needsCompact_ = true;
        }
    }
    if (!inTick_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(updates_.begin(), updates_.end(), [&](const Update& u) { return u.target == target && !u.dead; });
}

Scheduler::TargetTimers* Scheduler::findTarget(const void* target) {
    for (TargetTimers& t : targets_) {
        if (t.target == target) return &t;
    }
    return nullptr;
}

const Scheduler::TargetTimers* Scheduler::findTarget(const void* target) const {
    return const_cast<Scheduler*>(this)->findTarget(target);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval, unsigned repeat,
                         float delay, bool paused) {
    TargetTimers* entry = findTarget(target);
    if (!entry) {
        targets_.push_back({target, paused || isTargetPaused(target), {}});
        entry = &targets_.back();
    }
    for (Timer& timer : entry->timers) {
        if (timer.key == key && !timer.dead) {
            timer.intervalFrames = toFrames(interval);
            timer.intervalSeconds = interval;
            return;
        }
    }
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.intervalFrames = toFrames(interval);
    timer.intervalSeconds = interval;
    timer.delayFrames = toFrames(delay);
    timer.useDelay = delay > 0;
    timer.repeat = repeat;
    timer.addedInTick = inTick_ ? frames_ : 0;
    entry->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (TargetTimers* entry = findTarget(target)) {
        for (Timer& timer : entry->timers) {
            if (timer.key == key && !timer.dead) {
                timer.dead = true;
                needsCompact_ = true;
            }
        }
    }
    if (!inTick_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (TargetTimers* entry = findTarget(target)) {
        for (Timer& timer : entry->timers) timer.dead = true;
        needsCompact_ = true;
    }
    unscheduleUpdate(target);
    pausedTargets_.erase(target);
    if (!inTick_) compact();
}

void Scheduler::unscheduleAll() {
    for (TargetTimers& entry : targets_) {
        for (Timer& timer : entry.timers) timer.dead = true;
    }
    for (Update& u : updates_) u.dead = true;
    pausedTargets_.clear();
    needsCompact_ = true;
    if (!inTick_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    if (const TargetTimers* entry = findTarget(target)) {
        return std::any_of(entry->timers.begin(), entry->timers.end(),
                           [&](const Timer& t) { return t.key == key && !t.dead; });
    }
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_[target] = true;
    if (TargetTimers* entry = findTarget(target)) entry->paused = true;
    for (Update& u : updates_) {
        if (u.target == target) u.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
    if (TargetTimers* entry = findTarget(target)) entry->paused = false;
    for (Update& u : updates_) {
        if (u.target == target) u.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const TargetTimers& entry : targets_) {
        n += static_cast<size_t>(std::count_if(entry.timers.begin(), entry.timers.end(), [](const Timer& t) { return !t.dead; }));
    }
    return n;
}

void Scheduler::tick() {
    ++frames_;
    inTick_ = true;

    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || updates_[i].paused || updates_[i].addedInTick == frames_) continue;
        Callback fn = updates_[i].fn; // a copy: the callback may unschedule itself
        fn(static_cast<float>(kFrameSeconds));
    }

    for (size_t t = 0; t < targets_.size(); ++t) {
        for (size_t i = 0; i < targets_[t].timers.size(); ++i) {
            if (targets_[t].paused) break;
            {
                Timer& timer = targets_[t].timers[i];
                if (timer.dead || timer.addedInTick == frames_) continue;
                timer.elapsedFrames += 1.0;
            }
            // Fire as often as the accumulated time allows (more than once only for sub-frame intervals).
            for (;;) {
                Timer& timer = targets_[t].timers[i];
                if (timer.dead || targets_[t].paused) break;
                double due = timer.useDelay ? timer.delayFrames : (timer.intervalFrames > 0 ? timer.intervalFrames : timer.elapsedFrames);
                if (timer.elapsedFrames + kEpsilon < due) break;
                timer.elapsedFrames -= due;
                float dt = timer.useDelay ? static_cast<float>(due / 60.0)
                                          : (timer.intervalFrames > 0 ? timer.intervalSeconds : static_cast<float>(due / 60.0));
                timer.useDelay = false;
                ++timer.timesExecuted;
                bool usedUp = timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat;
                if (usedUp) {
                    timer.dead = true;
                    needsCompact_ = true;
                }
                // Timers live in vectors that a callback may grow, so they are looked up by index
                // again after each call, never held across it.
                Callback fn = timer.fn;
                fn(dt);
                if (usedUp || timer.elapsedFrames <= kEpsilon) break;
            }
        }
    }

    inTick_ = false;
    compact();
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    for (TargetTimers& entry : targets_) {
        std::erase_if(entry.timers, [](const Timer& t) { return t.dead; });
    }
    std::erase_if(targets_, [](const TargetTimers& t) { return t.timers.empty(); });
}

} // namespace engine
