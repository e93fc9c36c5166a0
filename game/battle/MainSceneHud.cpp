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
#include "actions/CallFunc.h"
#include "actions/ProgressFromTo.h"
#include "actions/Sequence.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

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

namespace {

// A ring from "jiaqiangBar.png" at the centre of `button`, sweeping the other way round.
ProgressTimer* ringOn(ui::Button* button) {
    Sprite* picture = Sprite::create("jiaqiangBar.png");
    if (!button || !picture) return nullptr;
    ProgressTimer* ring = ProgressTimer::create(picture);
    ring->setType(ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    ring->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(ring);
    return ring;
}

void showCount(ui::Widget* hud, const char* name, int count) {
    if (auto* atlas = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(hud, name))) atlas->setString(std::to_string(count));
}

} // namespace

void MainScene::setupHudBars() {
    rageBar = ringOn(buttonJiaqiang);
    shieldBar = ringOn(buttonHudun);
    if (shieldBar) shieldBar->setPercentage(0);
    if (rageBar) {
        rageBar->runAction(Sequence::create(ProgressFromTo::create(2, 100, 0), CallFunc::create([this] {
                                                if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(true);
                                            })));
    }
    showCount(hud, "LabelAtlas_hudun", SettingsStore::shared().getInt("hudunNum"));
    showCount(hud, "LabelAtlas_dazhao", bombCount);
}

void MainScene::setLabelLife() {
    auto* label = dynamic_cast<ui::Text*>(ui::seekWidgetByName(hud, "Label_life"));
    ui::Widget* plus = ui::seekWidgetByName(hud, "plus");
    ui::Widget* hearts[2] = {ui::seekWidgetByName(hud, "lifeHeart1"), ui::seekWidgetByName(hud, "lifeHeart2")};
    if (lives > 2) {
        if (label) {
            float w = label->getContentSize().width;
            label->setString(std::to_string(lives - 2));
            label->setPosition(91 + w / 2 - 10, 15);
            label->setVisible(true);
        }
        if (plus) plus->setVisible(true);
        for (ui::Widget* heart : hearts) {
            if (heart) heart->setVisible(true);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            if (hearts[i]) hearts[i]->setVisible(i < lives);
        }
        if (label) label->setVisible(false);
        if (plus) plus->setVisible(false);
    }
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
