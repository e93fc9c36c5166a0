// The boss cars' and the blue car's laser bolt: "bossCarLaser.png", anchored at its bottom.
#pragma once

#include "enemies/projectiles/EnemyLaserBullet.h"

class EnemyBullet12 : public EnemyLaserBullet {
public:
    static EnemyBullet12* create(MainScene* scene, const engine::Vec2& position, float angle, float speed);
    const char* className() const override { return "EnemyBullet12"; }

private:
    using EnemyLaserBullet::EnemyLaserBullet;
};
