// Plays a kept replay back in the game: the battle starts as it was recorded (level, character,
// practice step, seed, the saved settings it began with, all inside the settings sandbox so the
// real save is untouched), then the recorded input reaches it on the frames it was recorded on.
// Meanwhile the player's own input only drives the playback (ReplayControls: pause, 1×, 2×, 4×,
// leave); pausing stops the game's logic and the replay's clock together.
#pragma once

#include "automation/ScriptRunner.h"
#include "base/WeakPtr.h"
#include "director/Director.h"

#include <memory>
#include <optional>
#include <string>

class MainScene;
class ReplayControls;

class ReplayPlayer {
public:
    static ReplayPlayer& instance();

    /// Reads and checks `path` and starts its battle; false with `error` (naming the file and the
    /// reason: damaged, not a replay, from another build) and nothing started.
    bool play(const std::string& path, std::string& error);
    /// The battle of the replay has been made.
    void battleStarted(MainScene& scene);
    /// Leaves the playback: the sandbox closes, the seed and the speed are as before.
    void stop();

    bool active() const { return active_; }
    /// The recorded input is being handed to the game (the player's is not).
    bool injecting() const { return injecting_; }
    bool paused() const { return paused_; }
    bool ended() const { return ended_; }
    int speed() const;
    /// Frames of the replay played so far, and in all.
    long played() const { return long(clock_); }
    long length() const { return frames_; }
    const std::string& path() const { return path_; }

    void setPaused(bool paused);
    void setSpeed(int speed);
    /// Back to the level map.
    void leave();

private:
    void onFrame();
    bool intercept(engine::Director::InputKind kind, engine::Vec2 at, engine::KeyCode code);

    std::unique_ptr<ScriptRunner> runner_;
    engine::WeakPtr<MainScene> battle_;
    engine::WeakPtr<ReplayControls> controls_;
    std::optional<long> previousSeed_;
    std::string path_;
    uint64_t origin_ = 0;
    uint64_t pausedFrames_ = 0;
    uint64_t clock_ = 0;
    long frames_ = 0;
    bool active_ = false;
    bool started_ = false;
    bool originSet_ = false;
    bool injecting_ = false;
    bool paused_ = false;
    bool pausedGame_ = false;
    bool ended_ = false;
};
