// The ground shadow of a thrown enemy projectile: a dark, translucent copy that flies beside it,
// a little lower, so the pair reads as an object in the air above the ground. Its projectile
// removes it; a shadow never removes itself. The kinds' shadows are EnemyBulletShadowOf<K>
// (EnemyBullet2_Shadow …), built from the same row of kEnemyBulletKinds as their projectile.
#pragma once

#include "enemies/projectiles/EnemyBulletLook.h"

#include "base/Vec2.h"
#include "scene/Sprite.h"

#include <string>

class MainScene;

class EnemyBullet_Shadow : public engine::Sprite {
public:
    /// A shadow of `picture` for a projectile starting at `position` with `angle` and `speed`:
    /// velocity (tan a × s, s), shifted left by content height × sin a, black at opacity 150,
    /// added to `scene` at z 1500 and moving every frame.
    static EnemyBullet_Shadow* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                      const char* picture);

    /// One frame of the standard shadow flight (no bounds test).
    virtual void move(float dt);
    const char* className() const override { return "EnemyBullet_Shadow"; }

    float velocityY = 0, velocityX = 0;
    MainScene* scene = nullptr;

protected:
    EnemyBullet_Shadow(MainScene* owner, const engine::Vec2& position, float angle, float speed)
        : scene(owner), position_(position), angle_(angle), speed_(speed) {}
    /// Builds the shadow of `picture` the way `look` says; `inGroup`: neither added nor moved.
    bool initShadow(const std::string& picture, const EnemyBulletLook& look, bool inGroup);

    engine::Vec2 position_;
    float angle_;
    float speed_;
};
