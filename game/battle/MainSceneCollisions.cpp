// MainScene: the collision rectangles and the collision tests.
//
// Every test compares cheap boxes first (an actor's own box, or the box around an outline's
// rectangles) and takes outlines through their node-to-parent transforms only for what passed,
// once per actor and test. The lists are walked through retained copies and what a test hits is
// noted and erased after the walk, so no list changes while it is walked and nothing walked can
// be freed under the walk, whatever a damage call sets off. (The test against the character ends
// at its first hit, so it walks the lists as they stand and erases that one item.)
#include "battle/MainScene.h"

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "base/RefPtr.h"
#include "base/RefVector.h"
#include "battle/CollisionShapes.h"
#include "field/bullet_explode.h"
#include "field/hazards/PortalOfWall.h"
#include "field/pickups/GemMove.h"
#include "player/MainRole_Armature.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The contour sets each level fills.
const std::vector<std::vector<const char*>> kLevelContours = {
    {"yunshu_1", "shuiguoche_1", "lakuangche_1", "chache_1", "shougeji_1", "boss_1"},
    {"youguanche_1", "box_che_1", "chache_1", "yunshu_1", "lakuangche_1", "shougeji_1", "boss_heiguoxia_3"},
    {"box_che_1", "lakuangche_1", "shuiguoche_1", "chache_1", "yellowCar_01", "shougeji_1", "dianjuche_1", "boss_motuo_3_1",
     "greenCar_01"},
    {"yellowCar_01", "yunshu_1", "enemy_plane_1_1", "enemy_plane_4_1", "chache_1", "shougeji_1", "shuiguoche_1", "saoraoji_1",
     "boss_feiji_2_2"},
    {"enemy_plane_1_1", "enemy_plane_4_1", "saoraoji_1", "yunshu_1", "shuiguoche_1", "chache_1", "shougeji_1", "blueCar_01",
     "boss_6_1", "xiaoboss_3_1", "dianjuche_1"},
    {"boss_1", "boss_heiguoxia_3", "boss_6_1", "boss_feiji_2_2", "boss_motuo_3_1", "boss_car_4_1"},
};

// The hit spark's z-order on the scene.
constexpr int kSparkZ = 7999;
// The shield burst's ring: its radius at scale 1 and the half-width of the band that cancels.
constexpr float kRingRadius = 218;
constexpr float kRingBand = 10;
// The face's hurt movement, its loops before the normal one comes back, and the normal one.
constexpr int kHurtFace = 3;
constexpr int kHurtFaceLoops = 6;
constexpr int kNormalFace = 0;

/// A copy of `list` that holds its own reference to each actor while it is walked.
template <class T> RefVector<T> held(const ActorList<T>& list) {
    RefVector<T> out;
    for (T* actor : list) out.pushBack(actor);
    return out;
}

/// Erases every actor of `noted` from `list`.
template <class T> void eraseAll(ActorList<T>& list, const std::vector<T*>& noted) {
    for (T* actor : noted) list.eraseObject(actor);
}

/// The spark of a hit at `at`.
void addSpark(MainScene& scene, Vec2 at) {
    if (bullet_explode* spark = bullet_explode::create(at)) scene.addChild(spark, kSparkZ);
}

} // namespace

void MainScene::setRect(const std::string& name, std::vector<Rect>& set) {
    if (const TextureData* data = ArmatureDataManager::shared().getTextureData(name)) CollisionShapes::appendOutline(*data, set);
}

void MainScene::fillLevelRects() {
    if (passIndex < 1 || passIndex > 6) return;
    for (const char* name : kLevelContours[size_t(passIndex - 1)]) setRect(name, contourRects[name]);
}

// A bullet hits at most one enemy (the first in list order whose outline holds its position);
// once an enemy is dead the remaining bullets pass it.
void MainScene::updateRoleBulletCollisionWithEnemy() {
    if (enemyList.empty() || roleBulletList.empty()) return;
    RefVector<Enemy_Armature> enemies = held(enemyList);
    RefVector<MainRoleBullet> bullets = held(roleBulletList);
    std::vector<char> spent(bullets.size(), 0);
    std::vector<Enemy_Armature*> killed;
    std::vector<MainRoleBullet*> hit;
    CollisionShapes outline;
    for (Enemy_Armature* enemy : enemies) {
        Rect box = enemy->getMyBoundingBox();
        bool placed = false;
        for (size_t n = 0; n < bullets.size() && enemy->state != ENEMY_DEAD; ++n) {
            MainRoleBullet* bullet = bullets[n];
            if (spent[n] || !box.containsPoint(bullet->getPosition())) continue;
            if (!placed) {
                outline.place(*enemy, enemy->getBoundingRect());
                placed = true;
            }
            if (!outline.contains(bullet->getPosition())) continue;
            if (enemy->collisionWithFatalBullet(bullet->damage)) killed.push_back(enemy);
            if (!bullet->noHitEffect) addSpark(*this, bullet->getPosition());
            spent[n] = 1;
            hit.push_back(bullet);
            bullet->removeSelf();
        }
        eraseAll(roleBulletList, hit);
        hit.clear();
    }
    eraseAll(enemyList, killed);
}

// In this order, and only the first hit of the frame counts: enemy bullets, falling missiles,
// enemy bodies, laser bolts.
void MainScene::updateCollisionWithMainRole(float) {
    if (!mainRole || mainRole->invincible) return;
    CollisionShapes role(*mainRole, roleRects);
    if (role.empty()) return;

    // Nothing but box reads runs before the hit that ends the walk, so the lists are walked as
    // they stand.
    for (EnemyBullet* bullet : enemyBulletList) {
        if (!role.intersects(bullet->getMyBoundingBox())) continue;
        RefPtr<EnemyBullet> keep(bullet);
        hurtFace();
        enemyBulletList.eraseObject(bullet);
        mainRole->collisionWithFatalBullet(bullet->damage);
        bullet->removeSelf();
        return;
    }
    for (EnemyBulletUpMissile* missile : upMissileList) {
        if (!role.intersects(missile->getMyBoundingBox())) continue;
        RefPtr<EnemyBulletUpMissile> keep(missile);
        hurtFace();
        if (passIndex >= 5)
            mainRole->quickDead();
        else
            mainRole->collisionWithFatalBullet(missile->damage);
        upMissileList.eraseObject(missile);
        missile->removeFromParentAndCleanup(true);
        return;
    }
    Rect roleBox = mainRole->getMyBoundingBox();
    for (Enemy_Armature* enemy : enemyList) {
        if (!enemy->getMyBoundingBox().intersectsRect(roleBox)) continue;
        if (!CollisionShapes(*enemy, enemy->getBoundingRect()).intersects(role)) continue;
        if (soundOn) AudioEngine::shared().playEffect("sound/NPCDead_01.mp3");
        hurtFace();
        mainRole->collisionWithFatalBullet(1);
        return;
    }
    for (EnemyLaserBullet* bolt : enemyLaserBulletList) {
        if (!role.intersects(bolt->getMyBoundingBox())) continue;
        RefPtr<EnemyLaserBullet> keep(bolt);
        mainRole->quickDead();
        hurtFace();
        enemyLaserBulletList.eraseObject(bolt);
        bolt->removeFromParentAndCleanup(true);
        return;
    }
}

// A spinning bullet cancels every enemy bullet it overlaps and hurts every enemy whose outline it
// overlaps in this frame, then it is gone.
void MainScene::updateCollisionWithEnemyBulletAndEnemy(float) {
    if (spinBulletList.empty()) return;
    RefVector<EnemyBullet> bullets = held(enemyBulletList);
    RefVector<Enemy_Armature> enemies = held(enemyList);
    std::vector<char> cancelledAt(bullets.size(), 0), killedAt(enemies.size(), 0);
    // Nothing moves during the test: each box is read once.
    std::vector<Rect> bulletBoxes, enemyBoxes;
    for (EnemyBullet* bullet : bullets) bulletBoxes.push_back(bullet->getMyBoundingBox());
    for (Enemy_Armature* enemy : enemies) enemyBoxes.push_back(enemy->getMyBoundingBox());
    std::vector<MainRoleBullet16*> spent;
    for (MainRoleBullet16* spin : held(spinBulletList)) {
        Rect box = spin->getMyBoundingBox();
        bool isSpent = false;
        std::vector<EnemyBullet*> cancelled;
        for (size_t n = 0; n < bullets.size(); ++n) {
            if (cancelledAt[n] || !bulletBoxes[n].intersectsRect(box)) continue;
            isSpent = true;
            spin->removeFromParentAndCleanup(true);
            cancelledAt[n] = 1;
            cancelled.push_back(bullets[n]);
            bullets[n]->removeSelf();
        }
        eraseAll(enemyBulletList, cancelled);

        std::vector<Enemy_Armature*> killed;
        for (size_t n = 0; n < enemies.size(); ++n) {
            Enemy_Armature* enemy = enemies[n];
            if (killedAt[n] || !enemyBoxes[n].intersectsRect(box)) continue;
            if (!CollisionShapes(*enemy, enemy->getBoundingRect()).intersects(box)) continue;
            if (enemy->collisionWithFatalBullet(spin->damage)) {
                killedAt[n] = 1;
                killed.push_back(enemy);
            }
            addSpark(*this, spin->getPosition());
            isSpent = true;
            spin->removeFromParentAndCleanup(true);
        }
        eraseAll(enemyList, killed);
        if (isSpent) spent.push_back(spin);
    }
    eraseAll(spinBulletList, spent);
}

// Every frame of a bomb: the hazards and every enemy projectile go.
void MainScene::updateDaZhaoCollisionWithBullet(float) {
    for (Laser* laser : held(laserList)) laser->removeFromParentAndCleanup(true);
    laserList.clear();
    for (Node* airdrop : held(airdropList)) airdrop->removeFromParentAndCleanup(true);
    airdropList.clear();
    for (EnemyBulletUpMissile* missile : held(upMissileList)) missile->removeSelf();
    upMissileList.clear();
    for (EnemyBullet* bullet : held(enemyBulletList)) bullet->removeSelf();
    enemyBulletList.clear();
}

// Every 0.5 s of a bomb: bombDamage to each enemy in list order, up to the first dead one.
void MainScene::updateDaZhaoCollisionWithEnemy(float) {
    std::vector<Enemy_Armature*> killed;
    for (Enemy_Armature* enemy : held(enemyList)) {
        if (enemy->state == ENEMY_DEAD) break;
        if (enemy->collisionWithFatalBullet(bombDamage)) killed.push_back(enemy);
    }
    eraseAll(enemyList, killed);
}

// The burst's ring cancels the enemy bullets within its radius at scale 1 and those on its
// growing edge (a 10-point band each side), and each cancelled bullet turns into a gem.
void MainScene::updateDunExplodeCollisionWithEnemyBullet(float) {
    Sprite* ring = mainRole ? mainRole->shieldBurst.get() : nullptr;
    if (!ring) return;
    float edge = kRingRadius * ring->getScale();
    std::vector<EnemyBullet*> cancelled;
    for (EnemyBullet* bullet : held(enemyBulletList)) {
        Node* parent = bullet->getParent();
        Vec2 at = parent ? parent->convertToWorldSpace(bullet->getPosition()) : bullet->getPosition();
        float d = at.distance(shieldCenter);
        if (!(std::fabs(d - edge) < kRingBand || d < kRingRadius)) continue;
        cancelled.push_back(bullet);
        bullet->removeSelf();
        GemMove::create(this, at, 1); // a cancelled bullet becomes a coin
    }
    eraseAll(enemyBulletList, cancelled);
}

void MainScene::missileCollisionWithMainRole(const Rect& area) {
    if (!mainRole || mainRole->invincible) return;
    if (CollisionShapes(*mainRole, roleRects).intersects(area)) mainRole->collisionWithFatalBullet(10);
}

void MainScene::collisionWithBossLaser() {
    if (!mainRole || mainRole->state == MAINROLE_DEAD || mainRole->invincible) return;
    mainRole->quickDead();
    hurtFace();
}

void MainScene::mainRoleWuDi() {
    if (mainRole) mainRole->invincible = true;
}

void MainScene::hurtFace() {
    if (!faceAnimation) return;
    faceAnimation->playWithIndex(kHurtFace);
    faceAnimation->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
        if (type != MovementEventType::LoopComplete) return;
        if (faceLoopCount++ < kHurtFaceLoops - 1) return;
        faceLoopCount = 0;
        faceAnimation->playWithIndex(kNormalFace);
        faceAnimation->setMovementEventCallFunc(nullptr);
    });
}

// The bullets are tested by their position, the spinning ones too; both leave their lists after
// the walk.
void MainScene::updatePortalCollision(float) {
    std::vector<MainRoleBullet*> spentBullets;
    for (MainRoleBullet* bullet : held(roleBulletList)) {
        if (!portalOfWall || !PortalOfWall::inBand(bullet->getPositionY())) continue;
        portalOfWall->collisionWithFatalBullet(bullet->damage);
        spentBullets.push_back(bullet);
        bullet->removeSelf();
    }
    eraseAll(roleBulletList, spentBullets);
    std::vector<MainRoleBullet16*> spentSpins;
    for (MainRoleBullet16* spin : held(spinBulletList)) {
        if (!portalOfWall || !PortalOfWall::inBand(spin->getPositionY())) continue;
        portalOfWall->collisionWithFatalBullet(spin->damage);
        spentSpins.push_back(spin);
        spin->removeFromParentAndCleanup(true);
    }
    eraseAll(spinBulletList, spentSpins);
}

void MainScene::preventMainRole(float) {
    if (mainRole && mainRole->getPositionY() > PortalOfWall::kBarrierY) mainRole->setPositionY(PortalOfWall::kBarrierY);
}
