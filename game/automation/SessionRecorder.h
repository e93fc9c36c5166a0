// Records a session as an automation script that --replay plays back: first the date and every
// saved setting as they were when the session started, then each input event (touch-down,
// touch-move, touch-up, touch-cancel, key, key-down, key-up), background and foreground on the
// frame boundary where it reached the game, with `wait` between boundaries, and the seed of each
// battle before the frame in which it was used. The script ends with a wait up to the last frame
// that ran, so a replay stops at the same frame.
//
// Lines are written as soon as no later observation can change them (at the next frame), so a
// session that crashes keeps what it had.
#pragma once

#include "director/Director.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Creates (truncates) `path` and writes `header` (comment lines); false with `error`.
    bool open(const std::string& path, const std::string& header, std::string& error);
    /// Observes the director's input entry points and the seeds used.
    void install();
    void uninstall();

    /// The first frame boundary: the date and the settings.
    void begin();
    /// Instead of begin(): records from frame boundary `boundary` on, the waits counted from it,
    /// without the date and the settings (a battle's recording, whose file holds them itself).
    void startAt(uint64_t boundary) {
        begun_ = true;
        written_ = boundary;
    }
    /// The frame boundary now (the director's frame count).
    uint64_t now() const;
    /// Call first in the frame hook: the previous frame has ended.
    void boundaryReached() { inFrame_ = false; }
    /// Call from the frame hook, after any scripted commands of this boundary ran.
    void frameStarting(uint64_t boundary);
    /// A state command of a script (seed, date, set) at the current boundary.
    void stateCommand(const std::string& line);
    /// The application went to the background (true) or came back.
    void lifecycle(bool background);
    void input(engine::Director::InputKind kind, engine::Vec2 location, engine::KeyCode code);
    void seedUsed(long seed);

    /// Writes everything left and a wait up to `frames` (the frames run); false with `error`.
    bool finish(uint64_t frames, std::string& error);

private:
    enum class Kind { Event, State };
    struct Item {
        uint64_t boundary;
        std::string line;
        Kind kind;
        engine::KeyCode pressed = engine::KeyCode::None;
    };
    void add(Item item);
    void flush(uint64_t before);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<Item> pending_;
    uint64_t written_ = 0;
    uint64_t hookBoundary_ = 0;
    bool inFrame_ = false;
    bool begun_ = false;
    bool failed_ = false;
    bool installed_ = false;
    std::optional<long> lastSeed_;
};
