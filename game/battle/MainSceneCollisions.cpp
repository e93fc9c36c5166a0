// MainScene: the collision rectangles and the collision tests.
#include "battle/MainScene.h"

#include "armature/ArmatureDataManager.h"
#include "player/MainRole_Armature.h"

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

} // namespace

void MainScene::setRect(const std::string& name, std::vector<Rect>& set) {
    const TextureData* data = ArmatureDataManager::shared().getTextureData(name);
    if (!data) return;
    for (const auto& contour : data->contours) {
        if (contour.size() < 4) continue; // no opposite corners to read
        Vec2 p1 = contour[1], p3 = contour[3];
        set.emplace_back(p1.x, p1.y, p3.x - p1.x, p3.y - p1.y);
    }
}

void MainScene::fillLevelRects() {
    if (passIndex < 1 || passIndex > 6) return;
    for (const char* name : kLevelContours[size_t(passIndex - 1)]) setRect(name, contourRects[name]);
}

// The tests between the enemies and the bullets come with the enemies; the character's own
// shapes are ready (roleRects, missileCollisionWithMainRole).
void MainScene::updateCollisionWithMainRole(float) {}
void MainScene::updateCollisionWithEnemyBulletAndEnemy(float) {}
void MainScene::updateDaZhaoCollisionWithBullet(float) {}
void MainScene::updateDaZhaoCollisionWithEnemy(float) {}
void MainScene::updateDunExplodeCollisionWithEnemyBullet(float) {}

void MainScene::missileCollisionWithMainRole(const Rect& area) {
    if (!mainRole || mainRole->invincible) return;
    const AffineTransform& toScene = mainRole->getNodeToParentTransform();
    for (const Rect& rect : roleRects) {
        if (toScene.applyToRect(rect).intersectsRect(area)) {
            mainRole->collisionWithFatalBullet(10);
            return;
        }
    }
}
