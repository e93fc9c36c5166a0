// MainScene: what the scene does for its enemies: the next script step after a wave, spawning
// one enemy by class, starting a boss fight, and the hazards enemies' attacks put on the field.
#include "battle/MainScene.h"

#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "armature/ArmatureDataManager.h"
#include "enemies/EnemyRoster.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/bosses/Boss_Armature.h"
#include "field/hazards/Airdrop.h"
#include "field/hazards/SpinningGroup.h"
#include "player/MainRole_Armature.h"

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

Boss_Armature* MainScene::startBossFight(int number) {
    if (number < 1 || number > 6) return nullptr;
    const BossKind& kind = bossKind(number);
    loadArmatureOfAnyLevel(kind.armature);
    std::vector<Rect>& outline = contourRects[kind.outline];
    if (outline.empty()) setRect(kind.outline, outline);
    battlePhase = 5;
    stopMainRoleAttack();
    playBGM(2);
    Boss_Armature* created = Boss_Armature::create(this, number, 240, 2);
    boss = created;
    return created;
}

// Every boss begins its own way (Boss 1 restarting its "run", the others startAttack), whichever
// level it fights on; one killed while its banner was up stays dead.
void MainScene::bossStartAttack() {
    Boss_Armature* current = boss.get();
    if (current && current->state != ENEMY_DEAD) current->startAttack();
}

void MainScene::addJuNode(const Vec2& position) {
    JuNode::create(this, position, false);
}

void MainScene::addFengShanNode(const Vec2& position) {
    FengShanNode::create(this, position);
}

void MainScene::addAirdropAt(const Vec2& position, float delay) {
    loadArmatureOfAnyLevel("ZQV_Effect_Airdrop_Armature"); // an enemy spawned on a level without airdrops
    Airdrop::create(this, position, delay);
}
