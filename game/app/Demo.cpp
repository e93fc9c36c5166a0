#include "app/Demo.h"

#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/PlaceholderScene.h"
#include "app/SceneFlow.h"
#include "app/CoinText.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "platform/AppRunner.h"
#include "platform/Backend.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

using engine::Director;

Demo::Demo(int level, int character, std::string shotDir, uint64_t frames)
    : level_(level), character_(character), shotDir_(std::move(shotDir)), frames_(frames) {}

void Demo::start() {
    if (!shotDir_.empty()) {
        mkdir(shotDir_.c_str(), 0755);
        std::printf("demo: screenshots go to %s\n", shotDir_.c_str());
    }
    Director::instance().setFrameHook([this] { onFrame(); });
}

namespace {

std::string runningName() {
    engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return scene ? scene->className() : "none";
    engine::Node* layer = scene->getChildren().front();
    if (auto* placeholder = dynamic_cast<PlaceholderScene*>(layer)) return placeholder->sceneName();
    return layer->className();
}

} // namespace

void Demo::onFrame() {
    Director& director = Director::instance();
    uint64_t frame = director.getFrameCount();
    std::string scene = runningName();
    // The title has no buttons to press yet: go on to the battle as the menus would.
    if (scene == "FirstScene" && !battleAsked_ && !director.isInTransition()) {
        battleAsked_ = true;
        preloadMenuPasses();
        engine::SettingsStore::shared().setInt("selectPassIndex", level_);
        engine::SettingsStore::shared().setInt("bearIndex", character_);
        SceneFlow::setTutorialSkipped(true);
        director.replaceScene(LoadingScene::scene(4));
    }
    if (scene == "MainScene") steer(frame);
    if (frame > 0 && frame % 60 == 0) {
        int coins = scene == "MainScene" && mainS ? mainS->money : engine::SettingsStore::shared().getInt("money");
        std::printf("demo: second %3llu  frame %6llu  scene %-18s coins %s\n", (unsigned long long)(frame / 60),
                    (unsigned long long)frame, scene.c_str(), coinText(coins).c_str());
        std::fflush(stdout);
    }
    if (!shotDir_.empty() && frame > 0 && frame % 300 == 0) {
        char path[512];
        std::snprintf(path, sizeof path, "%s/frame-%06llu.png", shotDir_.c_str(), (unsigned long long)frame);
        if (engine::Backend* backend = engine::AppRunner::backend(); backend && backend->saveScreenshot(path)) ++shots_;
    }
}

// A finger weaves left and right across the lower half of the screen, as a player dodging would.
void Demo::steer(uint64_t frame) {
    Director& director = Director::instance();
    double t = double(frame) / 60.0;
    engine::Vec2 p{float(240 + 150 * std::sin(t * 1.3)), float(220 + 90 * std::sin(t * 0.7))};
    if (!touching_) {
        director.touchBegan(p);
        touching_ = true;
    } else {
        director.touchMoved(p);
    }
}
