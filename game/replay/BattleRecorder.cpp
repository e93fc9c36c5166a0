/*
 * Records a battle's input and, on request, turns the recording into a replay file. The settings
 * are copied before the battle is made; once it is made, the part file is opened and two director
 * hooks feed every input and frame start to the session recorder. A non-null recorder_ is what
 * marks a recording as running. Both ways out, dropping and keeping, pass through endRecording,
 * and keeping then joins the finished part file with the facts noted at the start.
 */
#include "replay/BattleRecorder.h"

#include "app/SettingsKeys.h"
#include "base/GameClock.h"
#include "battle/LoseLayer.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "replay/BuildIdentity.h"
#include "replay/ReplayFile.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

BattleRecorder& BattleRecorder::instance() {
    static BattleRecorder recorder;
    return recorder;
}

std::string BattleRecorder::replaysDirectory() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (!store.isPersistent()) return "";
    fs::path dir = fs::path(store.path()).parent_path() / "replays";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Creation errors are not looked at by themselves: the folder may already exist, so only its
    // presence afterwards decides.
    return fs::is_directory(dir, ec) ? dir.string() : "";
}

void BattleRecorder::battleStarting() {
    settings_.clear();
    for (const SettingsKey& key : kSettingsKeys) settings_[key.name] = readSetting(key);
}

void BattleRecorder::battleStarted(MainScene& scene, long seed) {
    // Comes before the early returns, so an earlier battle's hooks and recorder are gone even when
    // this battle cannot be recorded.
    stop();
    const std::string dir = replaysDirectory();
    if (dir.empty()) return;
    auto recorder = std::make_unique<SessionRecorder>();
    std::string error;
    partPath_ = (fs::path(dir) / "last-battle.zqs").string();
    // The member is set only after a successful open. On failure the battle simply runs unrecorded
    // and the error text is dropped.
    if (!recorder->open(partPath_, "", error)) return;
    recorder_ = std::move(recorder);
    started_ = false;
    level_ = scene.passIndex;
    character_ = scene.bearIndex;
    practiceStep_ = scene.practiceStep;
    seed_ = seed;
    engine::Director& director = engine::Director::instance();
    director.setInputInterceptor([this](engine::Director::InputKind kind, engine::Vec2 at, engine::KeyCode code) {
        if (recorder_) recorder_->input(kind, at, code);
        return false;
    });
    // The battle's frame 0 is the first boundary after it was made, however it was made (inside
    // a frame or between two); a playback counts from the same boundary.
    director.setGameHook([this] {
        if (!recorder_) return;
        if (!started_) {
            started_ = true;
            origin_ = recorder_->now();
            recorder_->startAt(origin_);
        }
        recorder_->frameStarting(recorder_->now());
    });
}

void BattleRecorder::lifecycle(bool background) {
    if (recorder_) recorder_->lifecycle(background);
}

void BattleRecorder::stop() {
    if (!recorder_) return;
    std::string error;
    endRecording(recorder_->now(), error);
}

// Needs a running recorder. The hooks come off before the recorder is finished and released, and
// the recorder is released even if finishing fails, so a recording can be ended only once.
bool BattleRecorder::endRecording(uint64_t end, std::string& error) {
    engine::Director& director = engine::Director::instance();
    director.setInputInterceptor(nullptr);
    director.setGameHook(nullptr);
    bool finished = recorder_->finish(end, error);
    recorder_.reset();
    return finished;
}

bool BattleRecorder::keep(const MainScene& scene, std::string& path, std::string& error) {
    if (!recorder_) {
        error = "this battle has no recording to keep";
        return false;
    }
    // The time must be read here, because endRecording releases the recorder that supplies it.
    const uint64_t end = recorder_->now();
    if (!endRecording(end, error)) return false;

    ReplayFile replay;
    replay.build = buildIdentity();
    replay.level = level_;
    replay.character = character_;
    replay.practiceStep = practiceStep_;
    replay.seed = seed_;
    bool lost = false;
    for (const engine::Node* child : scene.getChildren()) lost = lost || dynamic_cast<const LoseLayer*>(child);
    // A won battle counts as "win" even if a LoseLayer is present; with neither, it is "ended".
    replay.result = scene.won ? "win" : lost ? "lose" : "ended";
    replay.coins = scene.moneyEarned;
    // Counted from the first frame boundary: an origin of 120 and an end of 3720 give 3600 frames.
    replay.frames = long(end - origin_);
    replay.settings = settings_;
    std::ifstream in(partPath_, std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    replay.body = body.str();

    // A name of our own: the date, then the first free number.
    std::tm date = engine::GameClock::localNow();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "replay-%04d%02d%02d-", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    const fs::path dir = fs::path(partPath_).parent_path();
    std::error_code ec;
    // Existing names are skipped rather than overwritten: with 1 and 2 taken, 3 is used, and a gap
    // left by a deleted replay is filled again.
    for (int n = 1; n < 10000; ++n) {
        fs::path candidate = dir / (stamp + std::to_string(n) + ReplayFile::kExtension);
        if (fs::exists(candidate, ec)) continue;
        path = candidate.string();
        return replay.write(path, error);
    }
    error = dir.string() + ": too many replays kept today";
    return false;
}
