// MainScene: what the scene does for its enemies: the next script step after a wave, spawning
// one enemy by class, and the hazards enemies' attacks put on the field.
#include "battle/MainScene.h"

#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "armature/ArmatureDataManager.h"
#include "enemies/EnemyRoster.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "field/hazards/Airdrop.h"
#include "field/hazards/SpinningGroup.h"

using namespace engine;

// The owl's armature is registered last by every level's loading pass.
void MainScene::loadArmatureOfAnyLevel(const std::string& name) {
    if (ArmatureDataManager::shared().getArmatureData(name)) return;
    for (int level = 1; level <= 6; ++level) {
        const LoadingPass pass = battleLoadingPass(level);
        if (pass.last.name == name) {
            LoadingScene::registerArmature(pass.last);
            return;
        }
        for (const LoadStep& step : pass.steps) {
            for (const ArmatureLoad& load : step.armatures) {
                if (load.name == name) {
                    LoadingScene::registerArmature(load);
                    return;
                }
            }
        }
    }
}

void MainScene::toAddEnemy() {
    scheduleOnce(&MainScene::addEnemy, 2);
}

// A class this level does not use has its armature and outline loaded first, so every class can
// be watched on any level.
Enemy_Armature* MainScene::spawnEnemy(const std::string& name, const Vec2* at) {
    const EnemyKind* kind = EnemyRoster::kindOf(name);
    if (!kind) return nullptr;
    loadArmatureOfAnyLevel(kind->armature);
    if (!contourRects.count(kind->outline)) setRect(kind->outline, contourRects[kind->outline]);
    return EnemyRoster::create(this, name, at);
}

void MainScene::addJuNode(const Vec2& position) {
    JuNode::create(this, position, false);
}

void MainScene::addFengShanNode(const Vec2& position) {
    FengShanNode::create(this, position);
}

void MainScene::addAirdropAt(const Vec2& position, float delay) {
    Airdrop::create(this, position, delay);
}
