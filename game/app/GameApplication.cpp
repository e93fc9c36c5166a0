/*
 * Starts the game and carries it through background and foreground changes. Launch sets up the
 * view, volumes and scene map before it runs the first scene. Both lifecycle handlers notify the
 * Java bridge first, return early while a replay is being watched, and otherwise tell the recorder
 * before branching on the shared battle flags. A running battle is paused on leaving, and the
 * foreground handler has no branch that resumes it.
 */
#include "app/GameApplication.h"

#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/JavaBridge.h"
#include "app/SettingsKeys.h"
#include "app/LogoScene.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "platform/AppRunner.h"
#include "platform/View.h"
#include "replay/BattleRecorder.h"
#include "replay/ReplayPlayer.h"
#include "settings/SettingsStore.h"

using engine::AudioEngine;
using engine::Director;

bool GameApplication::applicationDidFinishLaunching() {
    engine::View* view = engine::AppRunner::view();
    if (!view) view = engine::AppRunner::createView("ZQV");
    if (view) {
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ExactFit);
        view->setDisplayStats(false);
        view->setAnimationInterval(1.0 / 60.0);
    }
    applyVolumeSettings();
    // Must precede firstScene_: a factory such as firstSceneFor() looks scenes up and may replace
    // the battle's registration, which registering later would overwrite.
    registerGameScenes();
    engine::Scene* first = firstScene_ ? firstScene_() : nullptr;
    // A factory that returns null falls back to the splash.
    Director::instance().runWithScene(first ? first : LogoScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    JavaBridge::current().onPause();
    // A replay being watched only pauses its playback; the recorded battle is never disturbed.
    if (ReplayPlayer::instance().active() && !ReplayPlayer::instance().injecting()) {
        // The foreground handler does not undo this, so playback is still paused when it returns.
        ReplayPlayer::instance().setPaused(true);
        return;
    }
    BattleRecorder::instance().lifecycle(true);
    // A battle that was replaced by another scene counts as none.
    if (!isInMainScene || !mainS) {
        AudioEngine::shared().pauseBackgroundMusic();
        AudioEngine::shared().stopAllEffects();
    } else if (isInPause) {
        // Already paused and silent.
    } else if (isInReviveLayer) {
        // Paired with the resume() in the foreground handler's revive branch.
        Director::instance().pause();
    } else {
        mainS->pauseCallback();
    }
}

void GameApplication::applicationWillEnterForeground() {
    JavaBridge::current().onResume();
    if (ReplayPlayer::instance().active() && !ReplayPlayer::instance().injecting()) return;
    BattleRecorder::instance().lifecycle(false);
    if (!isInMainScene || !mainS) {
        AudioEngine::shared().resumeBackgroundMusic();
    } else if (isInPause) {
        // The system may have restarted the sound; the battle stays silent until "continue".
        AudioEngine::shared().pauseBackgroundMusic();
        AudioEngine::shared().stopAllEffects();
    } else if (isInReviveLayer) {
        Director::instance().resume();
    }
}
