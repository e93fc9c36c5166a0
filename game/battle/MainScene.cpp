#include "battle/MainScene.h"

#include "app/GameFlags.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "scene/Scene.h"

using namespace engine;

Scene* MainScene::scene() {
    Scene* scene = Scene::create();
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() {
    auto* layer = new MainScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    isInPause = false;
    isReplayBGM = false;
    isInMainScene = true;
    mainS = this;
    return true;
}

void MainScene::pauseCallback() {
    if (isInPause) return;
    isInPause = true;
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().stopAllEffects();
    Director::instance().pause();
}

void MainScene::onExit() { Layer::onExit(); }
