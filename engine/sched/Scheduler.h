// The frame scheduler: per-frame updates and timers, stepped once per 1/60 s frame.
//
// Order inside one tick: first every registered per-frame update, in the order the targets asked
// for it; then the timers, target by target in the order the targets first scheduled a timer, and
// each target's timers in the order they were scheduled. Anything scheduled during a tick is kept
// aside and joins at the end of it, so it starts counting in the next tick and never moves the
// callbacks that are running. Unscheduling (also of the running callback) and removing targets
// during a tick is safe.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    /// Repeat count meaning "for ever".
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `fn(1/60)` every frame for `target` until unscheduleUpdate; a second call is ignored.
    void scheduleUpdate(const void* target, Callback fn, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// Schedules `fn` under (`target`, `key`): first after `delay` seconds when delay > 0 (else after
    /// `interval`), then every `interval` seconds, `repeat` more times (kRepeatForever: for ever).
    /// Seconds become frames by FrameClock's rule: an interval of k/60 s fires exactly every k frames;
    /// other intervals fire on the first frame at which the time accumulated since the last firing
    /// reaches the interval, the remainder carrying over. Scheduling a key that is already scheduled only changes its interval.
    void schedule(const void* target, const std::string& key, Callback fn, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    /// Removes the target's timers and its update.
    void unscheduleAllForTarget(const void* target);
    /// Removes everything.
    void unscheduleAll();
    bool isScheduled(const void* target, const std::string& key) const;

    /// Pausing a target suspends its update and timers; time does not accumulate while paused.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Runs one frame.
    void tick();
    /// Frames ticked so far.
    uint64_t frames() const { return frames_; }

    /// Number of live timers (for tests and benchmarks).
    size_t timerCount() const;

private:
    // What a tick reads comes first (a per-frame timer only the first 43 bytes); the key is only
    // read when scheduling and unscheduling.
    struct Timer {
        Callback fn;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool dead = false;
        /// No delay pending, an interval of zero or less and no time carried over: the timer fires
        /// once a frame with exactly one frame's time, and a tick can take the short way.
        bool everyFrame = false;
        bool useDelay = false;
        float intervalSeconds = 0;
        double intervalFrames = 0;
        double elapsedFrames = 0;
        double delayFrames = 0;
        std::string key;

        void updateEveryFrame() { everyFrame = !useDelay && intervalFrames <= 0 && elapsedFrames == 0; }
    };
    struct TargetTimers {
        const void* target = nullptr;
        bool paused = false;
        std::vector<Timer> timers;
    };
    struct Update {
        const void* target = nullptr;
        Callback fn;
        bool paused = false;
        bool dead = false;
    };
    struct PendingTimer {
        const void* target;
        Timer timer;
    };

    TargetTimers* findTarget(const void* target);
    const TargetTimers* findTarget(const void* target) const;
    Timer* findTimer(const void* target, const std::string& key);
    TargetTimers& targetEntry(const void* target);
    void joinPending();
    void compact();

    std::vector<Update> updates_;
    std::unordered_set<const void*> updateTargets_;
    std::vector<TargetTimers> targets_;
    std::unordered_map<const void*, size_t> index_; ///< target -> position in targets_
    std::vector<PendingTimer> pendingTimers_;
    std::vector<Update> pendingUpdates_;
    std::unordered_set<const void*> pausedTargets_;
    uint64_t frames_ = 0;
    bool inTick_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
