// The engine's one clock: a frame is exactly 1/60 s of game time, and this is the one rule that
// turns seconds into frames. The scheduler, the actions and the transitions all count by it.
//
// Rule: s seconds are 60·s frames, and a count within kTolerance (a thousandth of a frame) of a
// whole number is that whole number, so k/60 s is exactly k frames although 1/60 is not exact in
// binary (nor is a duration given as a float). A span of s seconds started before frame 1 is over
// in frame ceil(60·s) by that rule: 0.05 s in frame 3, 0.04 s (2.4 frames) in frame 3.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

class FrameClock {
public:
    static constexpr int kFramesPerSecond = 60;
    /// Seconds in one frame: what every step and every per-frame update is passed.
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
    /// Frames: how close a count must come to a whole number (or to a due time) to count as it.
    static constexpr double kTolerance = 1e-3;

    /// `seconds` as frames, snapped to the whole number within kTolerance.
    static double frames(double seconds) {
        const double exact = seconds * kFramesPerSecond;
        const double whole = std::round(exact);
        return std::fabs(exact - whole) < kTolerance ? whole : exact;
    }
    /// The frame (counting from 1) in which a span of `seconds` is over: ceil(frames(seconds)),
    /// 0 for no time at all.
    static int64_t framesToReach(double seconds) {
        const double f = frames(seconds);
        return f > 0 ? static_cast<int64_t>(std::ceil(f)) : 0;
    }
    /// `frames` as seconds.
    static double seconds(double frames) { return frames / kFramesPerSecond; }
    /// True once a count of `elapsedFrames` has reached `dueFrames`.
    static bool reachedFrames(double elapsedFrames, double dueFrames) { return elapsedFrames + kTolerance >= dueFrames; }
    /// True once `elapsedSeconds` have reached `dueSeconds`, by the same tolerance.
    static bool reached(double elapsedSeconds, double dueSeconds) {
        return reachedFrames(elapsedSeconds * kFramesPerSecond, dueSeconds * kFramesPerSecond);
    }
};

} // namespace engine
