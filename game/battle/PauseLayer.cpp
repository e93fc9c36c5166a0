// The pause overlay.
#include "battle/PauseLayer.h"

#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/RefPtr.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "menus/MenuLayout.h"

using namespace engine;

PauseLayer* PauseLayer::create(MainScene* scene) {
    return initAndAutorelease(new PauseLayer(scene));
}

bool PauseLayer::init() {
    // Checked before the engine is paused, so a failed start leaves the battle running.
    if (!Layer::init()) return false;
    Director::instance().pause();
    ui::Widget* layout = MenuLayout::load(this, "ZQV_UI/ZQV_UI_pause.ExportJson");
    MenuLayout::wire(layout, "Button_continue", this, &PauseLayer::buttonContinueCallback);
    MenuLayout::wire(layout, "Button_giveup", this, &PauseLayer::buttonGiveupCallback);
    scene->addChild(this, 10004);
    return true;
}

void PauseLayer::buttonContinueCallback(Ref*, ui::Widget::TouchEventType type) {
    // The other touch phases also arrive here; acting on Ended alone resumes once per tap.
    if (type == ui::Widget::TouchEventType::Ended) resumeBattle();
}

void PauseLayer::buttonGiveupCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) giveUp();
}

void PauseLayer::resumeBattle() {
    // MainScene's key handlers read this flag to choose between resuming and pausing, so it must
    // fall together with the overlay.
    isInPause = false;
    AudioEngine::shared().resumeBackgroundMusic();
    RefPtr<PauseLayer> keep(this); // the button that called this is one of ours
    removeFromParentAndCleanup(true);
    Director::instance().resume();
}

void PauseLayer::giveUp() {
    isReplayBGM = true;
    // Saved while the scene still exists, since the switch below takes the battle away.
    setSetting(IntSetting::money, scene->money);
    // Pairs with the pause in init: that stops the whole engine, not just this battle, so the next
    // scene would otherwise start stopped.
    Director::instance().resume();
    // The overlay is gone with the battle; the next battle starts unpaused.
    isInPause = false;
    // The scene switch may drop the last other reference to this layer, and the removal after it
    // still needs the object.
    RefPtr<PauseLayer> keep(this);
    SceneFlow::battleGiveUp();
    removeFromParentAndCleanup(true);
}
