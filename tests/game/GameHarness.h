// Test helpers for the game: a fresh director, a settings store in a temporary directory,
// recording audio and Java bridge, and the process-wide flags reset.
#pragma once

#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/Global.h"
#include "app/JavaBridge.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "app/SceneFlow.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "base/Create.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "files/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace gametest {

/// A bare layer standing in for a scene of the map in tests of where the triggers lead: its
/// class name is the scene's name and it has nothing else.
class StandInLayer : public engine::Layer {
public:
    static StandInLayer* create(const char* sceneName) { return engine::initAndAutorelease(new StandInLayer(sceneName)); }
    const char* className() const override { return name_; }

private:
    explicit StandInLayer(const char* sceneName) : name_(sceneName) {}
    const char* name_;
};

/// Registers a stand-in for every scene of the map; registerGameScenes replaces them by the real ones.
inline void registerStandIns() {
    for (int n = 0; n < kSceneCount; ++n) {
        SceneFlow::registerScene(SceneId(n), [n](int) {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(StandInLayer::create(SceneFlow::name(SceneId(n))));
            return scene;
        });
    }
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        char tmpl[] = "/tmp/zqv-game-XXXXXX";
        dataDir_ = mkdtemp(tmpl);
        engine::SettingsStore::shared().close();
        ASSERT_EQ(engine::SettingsStore::shared().open(dataDir_).status, engine::SettingsStore::OpenStatus::Ok);
        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = audio.get();
        engine::AudioEngine::shared().setBackend(std::move(audio));
        auto bridge = std::make_unique<RecordingJavaBridge>();
        bridge_ = bridge.get();
        JavaBridge::install(std::move(bridge));
        engine::FileUtils::shared().setAssetsRoot(ZQV_SOURCE_ASSETS);
        isInMainScene = isInPause = isInReviveLayer = isReplayBGM = isEnterInset = false;
        mainS = nullptr;
        Global::instance()->loadCount = 0;
        SceneFlow::resetRegistrations();
        registerStandIns();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::Random::forceSeed(std::nullopt);
        engine::GameClock::clearFixed();
        JavaBridge::install(nullptr);
        engine::SettingsStore::shared().close();
        std::string cmd = "rm -rf '" + dataDir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        mainS = nullptr;
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop();
    }
    static engine::SettingsStore& settings() { return engine::SettingsStore::shared(); }
    /// Registers what the menus and the level's loading pass would, then runs a battle of `level`
    /// with `character` and steps one frame; returns the battle.
    static MainScene* startBattle(int level, int character) {
        registerMenuPasses();
        LoadingScene::registerPass(battleLoadingPass(level), false);
        settings().setInt("selectPassIndex", level);
        settings().setInt("bearIndex", character);
        engine::Director::instance().runWithScene(MainScene::scene());
        // Play starts at once, as the end of the opening dialogue would start it; no script step
        // follows, so each test sees only what it makes.
        if (MainScene* scene = mainS.get()) scene->playWithoutScript();
        step(1);
        return mainS.get();
    }
    /// Registers what the three menu loading passes register, once per process; unlike a real
    /// start it writes no settings, so every test sees only the settings it made.
    static void registerMenuPasses() {
        static bool registered = false;
        if (registered) return;
        for (int target = 1; target <= 3; ++target) LoadingScene::registerPass(loadingPass(target), true);
        registered = true;
    }
    /// The class name of the running scene's first child (the game's layer), or the scene's.
    static std::string runningLayer();

    std::string dataDir_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    RecordingJavaBridge* bridge_ = nullptr;
};

/// The game's name of the running scene: its layer's class.
inline std::string runningSceneName() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return "";
    return scene->getChildren().front()->className();
}

inline std::string GameTest::runningLayer() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return "";
    if (scene->getChildrenCount() > 0) return scene->getChildren().front()->className();
    return scene->className();
}

} // namespace gametest
