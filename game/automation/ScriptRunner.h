// Runs parsed automation scripts through the game's own frame loop: call onFrame() from the
// director's frame hook and the commands due at that frame boundary run, in order, until one
// has to wait for later frames. `wait N` steps N frames.
//
// Verdicts (the exit code of the process): 0 every command ran and every expect held; 1 an
// expect or wait-until failed, or the game ended before the script did; 2 a bad script, found
// while running (no such widget, no such dump path, a file that cannot be written). Any verdict
// but "running" ends the game.
#pragma once

#include "automation/ScriptStep.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Widget;
}
} // namespace engine

class ScriptRunner {
public:
    enum class Verdict { Running, Passed, Failed, BadScript };

    /// The first widget called `name` under `node` that is visible with all its ancestors, or null;
    /// `hidden` is set when one by that name exists but is hidden.
    static engine::ui::Widget* visibleWidget(engine::Node* node, const std::string& name, bool& hidden);

    /// Parses `path` and appends its commands (scripts run one after the other in load order).
    bool load(const std::string& path, std::string& error);
    /// The same for text named `name` (tests).
    bool loadText(const std::string& name, const std::string& text, std::string& error);

    /// Runs the commands due now; once per frame, at its start.
    void onFrame();
    /// The same on a clock of the caller's (a replay played back counts only the frames it ran).
    void onFrameAt(uint64_t frame);
    /// Whether a verdict ends the game (the default); a replay played in the game keeps it going.
    void setEndsGame(bool ends) { endsGame_ = ends; }
    /// The game stopped at frame boundary `frame` (after the last frame that ran): a script that
    /// has not finished fails.
    void runEnded(uint64_t frame);

    Verdict verdict() const { return verdict_; }
    /// 0, 1 or 2 for the verdict (0 while running).
    int exitCode() const;
    /// Why the script failed; empty when it passed.
    const std::string& message() const { return message_; }
    bool finished() const { return verdict_ != Verdict::Running; }

    /// Called with the text of each command that changes the game's state outside input (seed,
    /// date, set, hit, spawn), so a recording can repeat it.
    void setStateEcho(std::function<void(const std::string& line)> echo) { echo_ = std::move(echo); }
    /// Where failure messages go (stderr by default; tests collect them).
    void setMessageSink(std::function<void(const std::string& message)> sink) { sink_ = std::move(sink); }

    const std::vector<ScriptStep>& steps() const { return steps_; }

private:
    /// Runs step `pc_`; false when it has to wait for a later frame.
    bool run(const ScriptStep& step, uint64_t frame);
    void stop(Verdict verdict, const std::string& message);
    std::string where(const ScriptStep& step) const;

    std::vector<std::string> files_;
    std::vector<ScriptStep> steps_;
    size_t pc_ = 0;
    bool stepStarted_ = false;
    uint64_t stepStart_ = 0;
    float tapX_ = 0, tapY_ = 0;
    bool endsGame_ = true;
    Verdict verdict_ = Verdict::Running;
    std::string message_;
    std::function<void(const std::string&)> echo_;
    std::function<void(const std::string&)> sink_;
};
