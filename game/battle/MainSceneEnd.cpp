// MainScene: the end of the character, the pause and the win.
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "battle/LoseLayer.h"
#include "battle/MainScene.h"
#include "battle/PauseLayer.h"
#include "battle/ReviveLayerUI.h"
#include "battle/WinLayer.h"
#include "player/MainRoleBullet.h"
#include "player/MainRole_Armature.h"

using namespace engine;

void MainScene::GameOver() {
    unschedule(&MainScene::updateCollisionWithMainRole);
    pause();
    for (MainRoleBullet* bullet : roleBulletList) bullet->removeSelf();
    roleBulletList.clear();
}

void MainScene::buttonpauseCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) pauseCallback();
}

void MainScene::pauseCallback() {
    if (isInPause) return;
    isInPause = true;
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().stopAllEffects();
    pauseLayer = PauseLayer::create(this);
}

void MainScene::continueFromPause() {
    if (!isInPause) return;
    if (PauseLayer* layer = pauseLayer.get(); layer && layer->getParent() == this) layer->resumeBattle();
}

void MainScene::levelWon() {
    if (won) return;
    won = true;
    mainRoleWuDi(); // whatever is left on the field cannot turn the win into a loss
    if (passIndex == 6) {
        // The closing story has no overlay of its own: the level's coins are kept here.
        setSetting(IntSetting::money, money);
        SceneFlow::finalLevelWon();
    } else {
        WinLayer::create(this);
    }
}

Node* MainScene::topOverlay() const {
    if (PauseLayer* layer = pauseLayer.get(); layer && layer->getParent() == this) return layer;
    ReviveLayerUI* offer = mainRole ? mainRole->reviveOffer.get() : nullptr;
    if (offer && offer->getParent() == this && offer->isVisible()) return offer;
    for (Node* child : getChildren()) {
        if (dynamic_cast<WinLayer*>(child) || dynamic_cast<LoseLayer*>(child)) return child;
    }
    return nullptr;
}
