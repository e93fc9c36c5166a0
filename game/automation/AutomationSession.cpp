// AutomationSession: one frame hook drives the script and the recorder; the exit code comes from
// the script's verdict.
#include "automation/AutomationSession.h"

#include "automation/ObservedApplication.h"
#include "base/Random.h"
#include "director/Director.h"
#include "platform/RunOptions.h"

#include <cstdio>

using engine::Director;

bool AutomationSession::wanted(const engine::RunOptions& options) {
    return !options.script.empty() || !options.replay.empty() || !options.record.empty();
}

namespace {

// The options a replay needs again, for the recording's header.
std::string startOptions(const engine::RunOptions& options) {
    // Each option brings its own leading space, so the header reads "with: --level 2 --character
    // 3"; the character is written only along with a level.
    std::string out;
    if (options.level > 0)
        out += " --level " + std::to_string(options.level) + " --character " + std::to_string(options.character);
    if (!options.scene.empty()) out += " --scene " + options.scene;
    return out.empty() ? " (none)" : out;
}

} // namespace

// Returns null with error filled when the options conflict or a file cannot be loaded or opened.
std::unique_ptr<AutomationSession> AutomationSession::create(const engine::RunOptions& options, std::string& error) {
    if (options.demo) {
        error = "--demo cannot be combined with --script, --replay or --record";
        return nullptr;
    }
    auto session = std::make_unique<AutomationSession>();
    if (!options.replay.empty() || !options.script.empty()) {
        session->runner_ = std::make_unique<ScriptRunner>();
        // With both given, one runner loads the replay first, then the script.
        if (!options.replay.empty() && !session->runner_->load(options.replay, error)) return nullptr;
        if (!options.script.empty() && !session->runner_->load(options.script, error)) return nullptr;
    }
    if (!options.record.empty()) {
        session->recorder_ = std::make_unique<SessionRecorder>();
        std::string header = "# A session of zqv, recorded frame by frame. Play it back with\n"
                             "#   zqv --headless --replay FILE\n"
                             "# and the start options it was recorded with:" +
                             startOptions(options) + "\n";
        if (!session->recorder_->open(options.record, header, error)) return nullptr;
    }
    return session;
}

GameApplication* AutomationSession::makeApplication(std::function<engine::Scene*()> first) {
    Director& director = Director::instance();
    // Loads complete on a fixed frame even with a window, so a run replays the same.
    director.setWaitForBackgroundWork(true);
    // The hook holds this session's address, so the session must live until finish removes it.
    director.setFrameHook([this] { onFrame(); });
    hooked_ = true;
    std::function<void(bool)> observer;
    if (recorder_) {
        recorder_->install();
        // State commands the runner carries out are echoed into the recording, so playing it back
        // repeats them. Without a recorder the observer stays empty.
        if (runner_) runner_->setStateEcho([this](const std::string& line) { recorder_->stateCommand(line); });
        observer = [this](bool background) { recorder_->lifecycle(background); };
    }
    return new ObservedApplication(std::move(first), std::move(observer));
}

// The order matters: the recorder is told of the boundary first, then the runner acts, and
// frameStarting comes last, so what the runner does falls between the two recorder steps.
void AutomationSession::onFrame() {
    Director& director = Director::instance();
    uint64_t boundary = director.getFrameCount();
    if (recorder_) {
        recorder_->boundaryReached();
        recorder_->begin();
    }
    if (runner_) runner_->onFrame();
    if (recorder_) recorder_->frameStarting(boundary);
    ranFrame_ = true;
    lastBoundary_ = boundary;
    // Read last, since the runner may have ended the director during this call.
    endedInHook_ = director.hasEnded();
}

int AutomationSession::finish(int runCode) {
    // A director that ended inside the hook skipped that frame.
    uint64_t frames = ranFrame_ ? lastBoundary_ + (endedInHook_ ? 0 : 1) : 0;
    int code = runCode;
    if (runner_) {
        if (ranFrame_) runner_->runEnded(frames);
        // A nonzero script verdict replaces the run's code. A script that never got a frame has
        // proved nothing, so its 0 becomes 1.
        if (runner_->exitCode() != 0)
            code = runner_->exitCode();
        else if (!ranFrame_ && code == 0)
            code = 1;
    }
    if (recorder_) {
        std::string error;
        if (!recorder_->finish(frames, error)) {
            std::fprintf(stderr, "zqv: %s\n", error.c_str());
            // A recording that fails to finish turns success into 1 but keeps an earlier failure's
            // code.
            if (code == 0) code = 1;
        }
    }
    engine::Random::setSeedObserver(nullptr);
    // Only a hook set by makeApplication is removed; after this the director no longer refers to
    // the session.
    if (hooked_) Director::instance().setFrameHook(nullptr);
    hooked_ = false;
    return code;
}
