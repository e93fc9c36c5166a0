/*
 * Swaps the game's settings, random seed and input for those of a recorded battle, then puts the
 * game's own back. play() checks the file, prepares that state and starts the level;
 * battleStarted() installs the input interceptor and the frame hook once the battle exists;
 * onFrame() then runs the replay clock and feeds the script. active_ and started_ record how far a
 * playback has come, and stop() reads started_ to know what it has to undo.
 */
#include "replay/ReplayPlayer.h"

#include "app/Global.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "replay/BattleSession.h"
#include "replay/ReplayControls.h"
#include "replay/ReplayFile.h"

using engine::Director;

ReplayPlayer& ReplayPlayer::instance() {
    static ReplayPlayer player;
    return player;
}

bool ReplayPlayer::play(const std::string& path, std::string& error) {
    ReplayFile replay;
    if (!replay.read(path, error) || !replay.playableHere(path, error)) return false;
    // Comes after the checks, so a file they refuse leaves a running playback alone, and before
    // the sandbox and seed lines below, so those start from the game's own state.
    stop();
    runner_ = std::make_unique<ScriptRunner>();
    runner_->setEndsGame(false);
    runner_->setMessageSink([](const std::string&) {});
    // The whole file, so a message names its own lines (the header is comments).
    if (!runner_->load(path, error)) {
        runner_.reset();
        return false;
    }
    path_ = path;
    frames_ = replay.frames;
    openSettingsSandbox();
    for (const auto& [name, value] : replay.settings) {
        // The sound and volumes stay the watcher's own.
        if (const SettingsKey* key = findSettingsKey(name); key && !isPlayersSetting(name)) writeSetting(*key, value);
    }
    // Written after the saved settings, so the header's level and character win over saved values
    // of the same keys.
    setSetting(IntSetting::selectPassIndex, replay.level);
    setSetting(IntSetting::bearIndex, replay.character);
    previousSeed_ = engine::Random::forcedSeed();
    engine::Random::forceSeed(replay.seed);
    active_ = true;
    started_ = false;
    ended_ = false;
    paused_ = false;
    pausedFrames_ = clock_ = 0;
    BattleSession::requestPractice(replay.practiceStep);
    // Character selection's pass holds the characters: loaded here when the map came first.
    if (Global::instance()->loadCount == 2) {
        LoadingScene::registerPass(loadingPass(3), true);
        Global::instance()->loadCount = 3;
    }
    SceneFlow::bearPlay(); // the level's loading pass, then the battle
    return true;
}

void ReplayPlayer::battleStarted(MainScene& scene) {
    // Only the first battle made during a playback is taken; later calls change nothing.
    if (!active_ || started_) return;
    started_ = true;
    // The forced seed has to last only until the battle is made; from here on stop() no longer
    // restores it.
    engine::Random::forceSeed(previousSeed_);
    originSet_ = false;
    Director& director = Director::instance();
    director.setInputInterceptor(
        [this](Director::InputKind kind, engine::Vec2 at, engine::KeyCode code) { return intercept(kind, at, code); });
    director.setGameHook([this] { onFrame(); });
    battle_ = &scene;
}

void ReplayPlayer::onFrame() {
    if (!runner_ || ended_) return;
    // The battle is on its scene once the frame that made it is over.
    MainScene* battle = battle_.get();
    if (!controls_ && battle && battle->getParent()) controls_ = ReplayControls::create(battle->getParent());
    const uint64_t now = Director::instance().getFrameCount();
    if (!originSet_) {
        // As the recording counted: from the first boundary after the battle was made.
        originSet_ = true;
        origin_ = now;
    }
    // Paused frames are counted and later subtracted, so the script resumes on the very next clock
    // value. With origin_ 500 and frames 510 to 529 paused, frame 509 gives clock 9 and frame 530
    // gives 530 - 500 - 20 = 10.
    if (paused_) {
        ++pausedFrames_;
        return;
    }
    clock_ = now - origin_ - pausedFrames_;
    injecting_ = true;
    runner_->onFrameAt(clock_);
    injecting_ = false;
    if (runner_->finished()) {
        ended_ = true;
        setSpeed(1);
        // The battle holds still where the recording stopped.
        if (!Director::instance().isPaused()) {
            Director::instance().pause();
            pausedGame_ = true;
        }
    }
    if (ReplayControls* controls = controls_.get()) controls->refresh();
}

bool ReplayPlayer::intercept(Director::InputKind kind, engine::Vec2 at, engine::KeyCode code) {
    // False lets an event through to the game, true swallows it. onFrame() sets injecting_ around
    // the script's step, so recorded input passes while the player's ends here.
    if (injecting_) return false;
    using K = Director::InputKind;
    ReplayControls* controls = controls_.get();
    if (kind == K::TouchEnded && controls) controls->touchAt(at);
    if (kind == K::KeyReleased) {
        switch (engine::keyMeaning(code)) {
        case engine::KeyCode::Space:
        case engine::KeyCode::P:
            setPaused(!paused_);
            break;
        case engine::KeyCode::Right:
            setSpeed(speed() >= 4 ? 4 : speed() * 2);
            break;
        case engine::KeyCode::Left:
            setSpeed(speed() <= 1 ? 1 : speed() / 2);
            break;
        case engine::KeyCode::Back:
            leave();
            break;
        default:
            break;
        }
    }
    return true;
}

int ReplayPlayer::speed() const {
    return Director::instance().getSpeed();
}

void ReplayPlayer::setPaused(bool paused) {
    if (!active_ || ended_ || paused == paused_) return;
    paused_ = paused;
    Director& director = Director::instance();
    if (paused) {
        // Remembers whether the playback itself paused the engine. If a recorded pause had already
        // done so, resuming the playback must leave the engine paused.
        pausedGame_ = !director.isPaused();
        if (pausedGame_) director.pause();
    } else if (pausedGame_) {
        director.resume();
        pausedGame_ = false;
    }
    if (ReplayControls* controls = controls_.get()) controls->refresh();
}

void ReplayPlayer::setSpeed(int speed) {
    if (!active_) return;
    Director::instance().setSpeed(speed);
    if (ReplayControls* controls = controls_.get()) controls->refresh();
}

void ReplayPlayer::leave() {
    if (!active_) return;
    // Only asks for the scene change; the settings and hooks are put back by stop().
    SceneFlow::replace(SceneId::SeclectPass);
}

void ReplayPlayer::stop() {
    if (!active_) return;
    active_ = false;
    Director& director = Director::instance();
    if (started_) {
        director.setInputInterceptor(nullptr);
        director.setGameHook(nullptr);
        // A recorded pause overlay may have stopped the engine; the map needs it running.
        director.resume();
    } else {
        engine::Random::forceSeed(previousSeed_);
    }
    if (pausedGame_) director.resume();
    pausedGame_ = false;
    // Set on the director directly, because setSpeed() does nothing once active_ is false.
    director.setSpeed(1);
    runner_.reset();
    closeSettingsSandbox();
}
