// A thrown enemy projectile that casts a shadow on the ground (EnemyBullet_Shadow). The shadow is
// held weakly: it may be absent, or already gone when the projectile goes.
#pragma once

#include "enemies/projectiles/EnemyBullet.h"
#include "enemies/projectiles/EnemyBullet_Shadow.h"

#include "base/WeakPtr.h"

class EnemyBulletWithShadow : public EnemyBullet {
public:
    /// Removes the shadow from its parent first, then the projectile itself.
    void removeSelf() override;
    const char* className() const override { return "EnemyBulletWithShadow"; }

    engine::WeakPtr<EnemyBullet_Shadow> shadow;

protected:
    EnemyBulletWithShadow(MainScene* owner, const engine::Vec2& position, float angle, float speed, EnemyBullet_Shadow* companion)
        : EnemyBullet(owner, position, angle, speed), shadow(companion) {}
};
