// Every battle's input, recorded from its first frame with the automation recorder into
// "replays/last-battle.zqs" in the data directory; the win and lose overlays' "Keep replay" turns
// it into a kept replay (ReplayFile) under a name made from the date and a number.
#pragma once

#include "automation/SessionRecorder.h"

#include <map>
#include <memory>
#include <string>

class MainScene;

class BattleRecorder {
public:
    static BattleRecorder& instance();

    /// The data directory's "replays" folder (made when missing); "" when the settings are not on
    /// disk (then nothing is recorded).
    static std::string replaysDirectory();

    /// A battle is being made: the saved settings it starts from, before it changes any.
    void battleStarting();
    /// A battle began (its seed `seed`): recording starts, replacing any earlier one.
    void battleStarted(MainScene& scene, long seed);
    /// The application went to the background (true) or came back, while a battle records.
    void lifecycle(bool background);
    /// Keeps the running battle's recording up to now as a replay; the recording ends. False with
    /// `error`; `path` is the kept file.
    bool keep(const MainScene& scene, std::string& path, std::string& error);
    /// Ends the recording without keeping it.
    void stop();
    bool recording() const { return bool(recorder_); }

private:
    /// Ends the recording at `end` (the hooks off, the file finished); false with `error` when
    /// the file could not be finished.
    bool endRecording(uint64_t end, std::string& error);
    std::unique_ptr<SessionRecorder> recorder_;
    std::string partPath_;
    uint64_t origin_ = 0;
    bool started_ = false;
    int level_ = 0, character_ = 0, practiceStep_ = -1;
    long seed_ = 0;
    std::map<std::string, int> settings_;
};
