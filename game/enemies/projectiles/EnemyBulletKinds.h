// The enemy projectile kinds EnemyBullet1 … EnemyBullet23: one row each in kEnemyBulletKinds
// (picture, anchor, scale, spin, frame animation, shadow, sway, wobble, motion) and one template,
// EnemyBulletOf<K>. A kind's create functions take what its row needs: the shadowed kinds take
// their shadow, the swaying ones (sway amplitude, sway flag), the ones without a picture of their
// own the picture's name. createWithShadow builds a shadowed projectile and its shadow together,
// the shadow `shadowDrop` points lower. The laser bolt EnemyBullet12 is in EnemyBullet12.h.
#pragma once

#include "enemies/projectiles/EnemyBullet.h"
#include "enemies/projectiles/EnemyBulletLook.h"
#include "enemies/projectiles/EnemyBulletWithShadow.h"

#include "actions/BezierBy.h"
#include "base/Create.h"

#include <array>
#include <type_traits>

/// Thrown objects rock as they fly: two tilts drawn at construction, t1 = min + rand % range and
/// t2 = −(min + rand % range), each reached in 0.4 s with a hop of `height`.
struct EnemyBulletWobble {
    float height = 0; ///< 0: no wobble
    int minTilt = 0;
    int tiltRange = 1;
    bool randomOrder = false; ///< the two tilts swap when a coin flip says so
};

struct EnemyBulletKind {
    int number;
    const char* name;
    /// The kind's own picture; null when the caller gives it (then "ju.png" if it gives none).
    const char* picture;
    EnemyBulletLook look;
    /// A frame animation played once over the picture, or null.
    const char* animation = nullptr;
    bool shadowed = false;
    /// Takes (sway amplitude, sway flag) at construction (swaying, or ignored by the snake).
    bool takesSway = false;
    EnemyBulletWobble wobble = {};
};

namespace enemybullet_detail {
using M = EnemyBulletMotion;
constexpr engine::Vec2 kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};
} // namespace enemybullet_detail

/// Every kind of the family, by number.
inline constexpr std::array<EnemyBulletKind, 19> kEnemyBulletKinds = [] {
    using namespace enemybullet_detail;
    return std::array<EnemyBulletKind, 19>{{
        {1, "EnemyBullet1", "enemy_4_bullet_2_01.png", {kBottom}, "enemy_4_bullet_2Animation"},
        {2, "EnemyBullet2", nullptr, {kCentre, 1, 1, true}, nullptr, true, true},
        {3, "EnemyBullet3", "mutou.png", {kBottom}, nullptr, true, false, {3, 2, 8, false}},
        {4, "EnemyBullet4", "fengshan.png", {kCentre, 1, 0.1f, false, M::Curve}, nullptr, true},
        {5, "EnemyBullet5", "tdanmu.png", {kBottom}},
        {6, "EnemyBullet6", "enemy_bullet_1.png", {{0.5f, 0.8f}}},
        {7, "EnemyBullet7", "ju.png", {kCentre, 2}, nullptr, true, true},
        {8, "EnemyBullet8", "saoRaoPlanezidan.png", {kCentre}},
        {9, "EnemyBullet9", "enemy_4_bullet_4_01.png", {kCentre, 1, 1}},
        {10, "EnemyBullet10", "enemy_4_bullet_1_01.png", {{0.5f, 1.0f}}, "enemy_4_bullet_1Animation"},
        {14, "EnemyBullet14", nullptr, {kCentre, 1, 1, true, M::Blade}, nullptr, true},
        {15, "EnemyBullet15", nullptr, {kCentre, 1, 1, true, M::Snake}, nullptr, true, true},
        {17, "EnemyBullet17", "shuiguo_1ge.png", {kBottom}, nullptr, true, false, {5, 4, 10, true}},
        {18, "EnemyBullet18", "che_box.png", {kBottom}, nullptr, true, false, {4, 2, 8, true}},
        {19, "EnemyBullet19", "youtong.png", {kBottom}, nullptr, true, false, {5, 4, 10, true}},
        {20, "EnemyBullet20", "shitou.png", {kBottom}, nullptr, true, false, {3, 2, 8, false}},
        {21, "EnemyBullet21", nullptr, {kCentre, 1.5f}, nullptr, true, true},
        {22, "EnemyBullet22", nullptr, {kCentre, 1.5f, 0, false, M::Snake}, nullptr, true, true},
        {23, "EnemyBullet23", "fengshan.png", {kCentre, 1, 1, false, M::Curve}},
    }};
}();

/// The row of kind `number`.
constexpr const EnemyBulletKind& enemyBulletKind(int number) {
    for (const EnemyBulletKind& kind : kEnemyBulletKinds)
        if (kind.number == number) return kind;
    throw "no such enemy bullet kind"; // a compile-time error where used in a constant expression
}

/// How a shadowed projectile and its shadow are built together (the sway is copied to both).
struct EnemyBulletStyle {
    float sway = 0; ///< 0: no sway
    const char* picture = nullptr;
    float shadowDrop = 10; ///< how far below the projectile its shadow starts
};

/// The part of a kind that is not in the base classes: its motions, spin, wobble and animation.
class EnemyBulletKindBase : public EnemyBulletWithShadow {
public:
    const EnemyBulletKind& kind() const { return *kind_; }
    const char* className() const override { return kind_->name; }
    /// The standard flight or the snake.
    void move(float dt) override;
    /// As the base, but the curve and the group members schedule no per-frame move.
    void bulletLogic(enemyBullet_state state) override;
    /// The world-space bounding box for group members, else the base's.
    engine::Rect getMyBoundingBox() const override;
    /// The path the curving kinds fly, relative to where they were fired, and in how long.
    static constexpr engine::BezierConfig kCurvePath{{-300, -250}, {300, -500}, {0, -750}};
    static constexpr float kCurveSeconds = 2;
    /// Heading and step of the snake motion (degrees).
    float snakeHeading = 45, snakeTurn = -2;
    /// The two wobble tilts drawn at construction (0 when the kind does not wobble).
    float tilt1 = 0, tilt2 = 0;

protected:
    EnemyBulletKindBase(const EnemyBulletKind& kind, MainScene* owner, const engine::Vec2& position, float angle, float speed,
                        EnemyBullet_Shadow* companion)
        : EnemyBulletWithShadow(owner, position, angle, speed, companion), kind_(&kind) {}
    bool initKind(const char* picture, float sway, bool swayOn);
    /// Every 0.1 s a group member checks its world position: below y −100 it goes.
    void checkInGroup(float dt);

private:
    const EnemyBulletKind* kind_;
};

template <int Number> class EnemyBulletShadowOf;

/// One kind: `Number` is its number in kEnemyBulletKinds.
template <int Number> class EnemyBulletOf : public EnemyBulletKindBase {
    static constexpr const EnemyBulletKind& K = enemyBulletKind(Number);
    static constexpr bool kGivenPicture = K.picture == nullptr;
    static constexpr bool kGroup = K.look.motion == EnemyBulletMotion::Blade;

public:
    static constexpr const EnemyBulletKind& row() { return K; }

    /// A kind without a shadow.
    static EnemyBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed) requires(!K.shadowed) {
        return make(scene, position, angle, speed, nullptr, 0, false, nullptr);
    }
    /// A shadowed kind with its own picture that does not sway.
    static EnemyBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                 EnemyBullet_Shadow* shadow) requires(K.shadowed && !K.takesSway && !kGivenPicture) {
        return make(scene, position, angle, speed, shadow, 0, false, nullptr);
    }
    /// A shadowed kind with its own picture that sways when `swayOn`.
    static EnemyBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                 EnemyBullet_Shadow* shadow, float sway,
                                 bool swayOn) requires(K.shadowed&& K.takesSway && !kGivenPicture) {
        return make(scene, position, angle, speed, shadow, sway, swayOn, nullptr);
    }
    /// A shadowed kind showing `picture` that sways when `swayOn` (the snake kinds ignore speed
    /// and sway).
    static EnemyBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                 EnemyBullet_Shadow* shadow, float sway, bool swayOn,
                                 const char* picture) requires(K.shadowed&& K.takesSway&& kGivenPicture) {
        return make(scene, position, angle, speed, shadow, sway, swayOn, picture);
    }
    /// A blade-group member showing `picture`: listed, not added (the group adds and carries it).
    static EnemyBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                 EnemyBullet_Shadow* shadow, const char* picture) requires(kGroup) {
        return make(scene, position, angle, speed, shadow, 0, false, picture);
    }

    /// A shadowed projectile and its shadow, the shadow `style.shadowDrop` points lower, both with
    /// `style`'s sway and picture (where the kind takes them).
    static EnemyBulletOf* createWithShadow(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                                           const EnemyBulletStyle& style = {}) requires(K.shadowed && !kGroup) {
        const bool swayOn = style.sway != 0;
        EnemyBullet_Shadow* shadow = EnemyBulletShadowOf<Number>::make(scene, position - engine::Vec2(0, style.shadowDrop), angle,
                                                                       speed, style.sway, swayOn, style.picture, false);
        return make(scene, position, angle, speed, shadow, style.sway, swayOn, style.picture);
    }

private:
    using EnemyBulletKindBase::EnemyBulletKindBase;
    static EnemyBulletOf* make(MainScene* scene, const engine::Vec2& position, float angle, float speed,
                               EnemyBullet_Shadow* shadow, float sway, bool swayOn, const char* picture) {
        return engine::initAndAutorelease(new EnemyBulletOf(K, scene, position, angle, speed, shadow),
                                          [&](EnemyBulletOf* b) { return b->initKind(picture, sway, swayOn); });
    }
};

using EnemyBullet1 = EnemyBulletOf<1>;
using EnemyBullet2 = EnemyBulletOf<2>;
using EnemyBullet3 = EnemyBulletOf<3>;
using EnemyBullet4 = EnemyBulletOf<4>;
using EnemyBullet5 = EnemyBulletOf<5>;
using EnemyBullet6 = EnemyBulletOf<6>;
using EnemyBullet7 = EnemyBulletOf<7>;
using EnemyBullet8 = EnemyBulletOf<8>;
using EnemyBullet9 = EnemyBulletOf<9>;
using EnemyBullet10 = EnemyBulletOf<10>;
using EnemyBullet14 = EnemyBulletOf<14>;
using EnemyBullet15 = EnemyBulletOf<15>;
using EnemyBullet17 = EnemyBulletOf<17>;
using EnemyBullet18 = EnemyBulletOf<18>;
using EnemyBullet19 = EnemyBulletOf<19>;
using EnemyBullet20 = EnemyBulletOf<20>;
using EnemyBullet21 = EnemyBulletOf<21>;
using EnemyBullet22 = EnemyBulletOf<22>;
using EnemyBullet23 = EnemyBulletOf<23>;

#include "enemies/projectiles/EnemyBulletShadows.h"
