// The shadows of the shadowed kinds, EnemyBullet2_Shadow … EnemyBullet22_Shadow: one template
// over the kind's row of kEnemyBulletKinds, with the projectile's picture, anchor, scale, spin,
// sway and special motion (curve, snake); the wobble is not copied. Included by
// EnemyBulletKinds.h.
#pragma once

#include "enemies/projectiles/EnemyBulletKinds.h"
#include "enemies/projectiles/EnemyBullet_Shadow.h"

#include <string>

/// The part of a shadow kind that is not in EnemyBullet_Shadow: its motions.
class EnemyBulletShadowKindBase : public EnemyBullet_Shadow {
public:
    const EnemyBulletKind& kind() const { return *kind_; }
    /// The standard shadow step or the snake (the curve and the group move it otherwise).
    void move(float dt) override;
    float snakeHeading = 45, snakeTurn = -2;

protected:
    EnemyBulletShadowKindBase(const EnemyBulletKind& kind, MainScene* owner, const engine::Vec2& position, float angle,
                              float speed)
        : EnemyBullet_Shadow(owner, position, angle, speed), kind_(&kind) {}
    bool initKind(const char* picture, float sway, bool swayOn, bool inGroup);

private:
    const EnemyBulletKind* kind_;
};

template <int Number> class EnemyBulletShadowOf : public EnemyBulletShadowKindBase {
    static constexpr const EnemyBulletKind& K = enemyBulletKind(Number);
    static_assert(K.shadowed, "only the shadowed kinds have a shadow");
    static constexpr bool kGivenPicture = K.picture == nullptr;
    static constexpr bool kGroup = K.look.motion == EnemyBulletMotion::Blade;

public:
    /// The shadow of a kind with its own picture that does not sway.
    static EnemyBulletShadowOf* create(MainScene* scene, const engine::Vec2& position, float angle,
                                       float speed) requires(!K.takesSway && !kGivenPicture) {
        return make(scene, position, angle, speed, 0, false, nullptr, false);
    }
    /// The shadow of a kind with its own picture that sways when `swayOn`.
    static EnemyBulletShadowOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed, float sway,
                                       bool swayOn) requires(K.takesSway && !kGivenPicture) {
        return make(scene, position, angle, speed, sway, swayOn, nullptr, false);
    }
    /// The shadow of a kind showing `picture` that sways when `swayOn`.
    static EnemyBulletShadowOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed, float sway,
                                       bool swayOn, const char* picture) requires(K.takesSway&& kGivenPicture) {
        return make(scene, position, angle, speed, sway, swayOn, picture, false);
    }
    /// The shadow of a blade-group member: neither added to the scene nor moved by itself.
    static EnemyBulletShadowOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                       const char* picture) requires(kGroup) {
        return make(scene, position, angle, speed, 0, false, picture, true);
    }

    const char* className() const override {
        static const std::string name = std::string(K.name) + "_Shadow";
        return name.c_str();
    }

private:
    template <int> friend class EnemyBulletOf;
    using EnemyBulletShadowKindBase::EnemyBulletShadowKindBase;
    static EnemyBulletShadowOf* make(MainScene* scene, const engine::Vec2& position, float angle, float speed, float sway,
                                     bool swayOn, const char* picture, bool inGroup) {
        return engine::initAndAutorelease(new EnemyBulletShadowOf(K, scene, position, angle, speed),
                                          [&](EnemyBulletShadowOf* s) { return s->initKind(picture, sway, swayOn, inGroup); });
    }
};

using EnemyBullet2_Shadow = EnemyBulletShadowOf<2>;
using EnemyBullet3_Shadow = EnemyBulletShadowOf<3>;
using EnemyBullet4_Shadow = EnemyBulletShadowOf<4>;
using EnemyBullet7_Shadow = EnemyBulletShadowOf<7>;
using EnemyBullet14_Shadow = EnemyBulletShadowOf<14>;
using EnemyBullet15_Shadow = EnemyBulletShadowOf<15>;
using EnemyBullet17_Shadow = EnemyBulletShadowOf<17>;
using EnemyBullet18_Shadow = EnemyBulletShadowOf<18>;
using EnemyBullet19_Shadow = EnemyBulletShadowOf<19>;
using EnemyBullet20_Shadow = EnemyBulletShadowOf<20>;
using EnemyBullet21_Shadow = EnemyBulletShadowOf<21>;
using EnemyBullet22_Shadow = EnemyBulletShadowOf<22>;
