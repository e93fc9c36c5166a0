// A laser bolt: flies like an EnemyBullet but is kept in the battle's enemyLaserBulletList, where
// a hit kills the character outright.
#pragma once

#include "enemies/projectiles/EnemyBullet.h"

class EnemyLaserBullet : public EnemyBullet {
public:
    /// A bolt showing `picture`, added to `scene` at z 1501 and to its enemyLaserBulletList.
    static EnemyLaserBullet* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                    const char* picture);
    const char* className() const override { return "EnemyLaserBullet"; }

protected:
    using EnemyBullet::EnemyBullet;
    bool initLaser(const std::string& picture, const engine::Vec2& anchor);
    void leaveList() override;
};
