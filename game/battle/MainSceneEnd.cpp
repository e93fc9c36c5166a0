// MainScene: the end of the character and the pause.
#include "app/GameFlags.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "player/MainRoleBullet.h"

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

// Stand-in for the pause overlay: the battle freezes and stays silent until the engine resumes.
void MainScene::pauseCallback() {
    if (isInPause) return;
    isInPause = true;
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().stopAllEffects();
    Director::instance().pause();
}

void MainScene::continueFromPause() {
    if (!isInPause) return;
    isInPause = false;
    AudioEngine::shared().resumeBackgroundMusic();
    Director::instance().resume();
}
