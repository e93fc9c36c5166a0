// The title's attract demo: after 20 s on the title without a touch or a key, the game plays a
// battle by itself (AutoplaySession: the levels and characters in turn, at the level map's
// recommended upgrades). Any touch or key of the player's, or the battle's end, brings the title
// back and puts every saved setting back as it was: nothing of the demo is kept.
//
// One frame hook and one input observer, installed once for the process (after any already set).
#pragma once

#include <cstdint>
#include <memory>

class AutoplaySession;

class AttractDemo {
public:
    /// Frames on the title without input before the demo starts.
    static constexpr uint64_t kIdleFrames = 20 * 60;
    /// Frames a demo battle may run before the title comes back.
    static constexpr uint64_t kBattleFrames = 5 * 60 * 60;

    /// Installs the hook and the observer (once); the demo starts only while enabled.
    static void enable(bool on);
    static bool enabled();
    /// The demo's session while one runs.
    static AutoplaySession* running();
    /// Ends a running demo at once and forgets the hook's state (tests).
    static void reset();

private:
    static void onFrame();
    static void start();
    static void finish();
};
