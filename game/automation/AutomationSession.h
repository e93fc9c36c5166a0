// Scripted play, replays and recordings for one run of the game: built from the command line
// (--script, --replay, --record) before anything starts, so a bad script is refused before the
// first frame; hooked into the director's frame hook once the engine is set up; and asked for
// the exit code when the run is over.
#pragma once

#include "automation/ScriptRunner.h"
#include "automation/SessionRecorder.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Scene;
struct RunOptions;
} // namespace engine

class GameApplication;

class AutomationSession {
public:
    /// Whether `options` ask for a script, a replay or a recording.
    static bool wanted(const engine::RunOptions& options);
    /// Reads and checks the replay, then the script (they run in that order), and opens the
    /// recording; null with `error` (exit code 2).
    static std::unique_ptr<AutomationSession> create(const engine::RunOptions& options, std::string& error);

    /// Installs the frame hook and the observers and makes the application object; called once
    /// the engine is set up, before the launch.
    GameApplication* makeApplication(std::function<engine::Scene*()> first);
    /// The process exit code once the run returned `runCode`: the script's verdict when it is
    /// not a pass, else `runCode`. Also finishes the recording.
    int finish(int runCode);

    ScriptRunner* runner() { return runner_.get(); }

private:
    void onFrame();

    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<SessionRecorder> recorder_;
    bool hooked_ = false;
    bool ranFrame_ = false;
    uint64_t lastBoundary_ = 0;
    bool endedInHook_ = false;
};
