// MainScene: steering, the HUD buttons, coins and the pause.
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "input/KeyCode.h"
#include "input/Touch.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"

#include <algorithm>

using namespace engine;

namespace {

void buttonSound(bool soundOn) {
    if (soundOn) AudioEngine::shared().playEffect("sound/button.mp3");
}

} // namespace

bool MainScene::onTouchBegan(Touch*, Event*) { return true; }

// The finger moves the character by its own movement, clamped to the playfield; the character
// leans only when the direction changes.
void MainScene::onTouchMoved(Touch* touch, Event*) {
    if (!mainRole) return;
    Vec2 d = touch->getDelta();
    Vec2 p = mainRole->getPosition();
    p.x = std::clamp(p.x + d.x, 80.0f, 400.0f);
    p.y = std::clamp(p.y + d.y, 62.0f, 738.0f);
    mainRole->setPosition(p);
    Lean want = d.x > 1 ? Lean::Right : d.x < -1 ? Lean::Left : Lean::Straight;
    if (want != leanState) {
        leanState = want;
        mainRole->getAnimation()->playWithIndex(want == Lean::Right ? 2 : want == Lean::Left ? 1 : 0);
    }
}

void MainScene::onTouchEnded(Touch*, Event*) {
    leanState = Lean::Straight;
    if (mainRole) mainRole->getAnimation()->playWithIndex(0);
}

void MainScene::onKeyReleased(int keyCode, Event*) {
    if (keyCode == int(KeyCode::Back)) pauseCallback();
}

void MainScene::buttonShengjiCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    buttonSound(soundOn);
    SettingsStore::shared().setInt("money", money);
    SceneFlow::battleLevelUp();
}

void MainScene::buttonjiaqiangCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) buttonSound(soundOn);
}

void MainScene::buttonhudunCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) buttonSound(soundOn);
}

void MainScene::buttondazhaoCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) buttonSound(soundOn);
}

void MainScene::buttonpauseCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) pauseCallback();
}

void MainScene::addMoney(int amount) {
    money += amount;
    moneyEarned += amount;
    showMoney();
}

void MainScene::setAllButtonEnable(bool enable) {
    for (ui::Button* button : {buttonShengji, buttonJiaqiang, buttonDazhao, buttonHudun}) {
        if (button) button->setTouchEnabled(enable);
    }
}

// Stand-in for the pause overlay: the battle freezes and stays silent until the engine resumes.
void MainScene::pauseCallback() {
    if (isInPause) return;
    isInPause = true;
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().stopAllEffects();
    Director::instance().pause();
}
