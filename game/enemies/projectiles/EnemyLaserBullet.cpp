// Laser bolts: the enemy bullet's flight, kept in enemyLaserBulletList.
#include "enemies/projectiles/EnemyLaserBullet.h"
#include "enemies/projectiles/EnemyBullet12.h"

#include "battle/MainScene.h"

#include "base/Create.h"

using namespace engine;

// Builds laser bolts and keeps them on the scene's enemyLaserBulletList. Both create functions end
// in initLaser and differ in their picture and anchor. initLaser lists the bolt and leaveList
// takes it off again, so the two must name the same list.
EnemyLaserBullet* EnemyLaserBullet::create(MainScene* scene, const Vec2& position, float angle, float speed,
                                           const char* picture) {
    return initAndAutorelease(new EnemyLaserBullet(scene, position, angle, speed), [picture](EnemyLaserBullet* b) {
        return b->initLaser(picture ? picture : "", {0.5f, 0.5f});
    });
}

// Anchored at the middle of its bottom edge, so the position marks the bolt's lower end instead of
// its centre.
EnemyBullet12* EnemyBullet12::create(MainScene* scene, const Vec2& position, float angle, float speed) {
    return initAndAutorelease(new EnemyBullet12(scene, position, angle, speed), [](EnemyBullet12* b) {
        return b->initLaser("bossCarLaser.png", {0.5f, 0.0f});
    });
}

bool EnemyLaserBullet::initLaser(const std::string& picture, const Vec2& anchor) {
    // The bolt is listed only after initBullet succeeds, so a failed one never reaches the list.
    if (!initBullet(picture, anchor, Placement::Unlisted)) return false;
    scene->enemyLaserBulletList.pushBack(this);
    return true;
}

void EnemyLaserBullet::leaveList() {
    scene->enemyLaserBulletList.eraseObject(this);
}
