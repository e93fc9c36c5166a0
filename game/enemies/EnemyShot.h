// One projectile of an enemy's volley, as a row of its attack table: the projectile class, the
// offset from the enemy (or a point of its own space), angle, speed, sway and picture. Shadowed
// classes are fired together with their ground shadow, `shadowDrop` points lower.
#pragma once

#include "base/Vec2.h"

#include <vector>

class MainScene;

namespace engine {
class Node;
}

/// The projectile classes the enemies and bosses fire.
enum class EnemyProjectile {
    Bullet1,
    Bullet2,
    Bullet3,
    Bullet4,
    Bullet5,
    Bullet6,
    Bullet7,
    Bullet8,
    Bullet9,
    Bullet10,
    Bullet12,
    Bullet15,
    Bullet17,
    Bullet18,
    Bullet19,
    Bullet20,
    Bullet21,
    Bullet22,
    Bullet23,
};

struct EnemyShot {
    EnemyProjectile kind;
    /// Offset from the enemy's position (or, for attacks that say so, a point of its own space).
    float dx, dy;
    /// Degrees clockwise from up; with a negative speed 0 flies straight down.
    float angle = 0;
    float speed = 0;
    /// Sideways sway amplitude (0: none), plus swayPerTick × the burst tick.
    float sway = 0;
    int swayPerTick = 0;
    /// The picture of the classes that take one ("ju.png", "fengshan.png").
    const char* picture = nullptr;
    /// How much lower the shadow flies, for shadowed classes.
    int shadowDrop = 10;

    /// Fires one projectile of `kind` from `at` (scene space): it joins the scene and its list.
    static engine::Node* launch(MainScene* scene, EnemyProjectile kind, const engine::Vec2& at, float angle, float speed,
                                float sway, const char* picture, int shadowDrop);
    /// The turret's widening chevron of EnemyBullet8 at speed -15 along `angle`, from points of
    /// `from`'s own space: `wingCount` rows of wings (every second one), then the nose pair.
    static void launchWings(MainScene* scene, const engine::Node& from, int wingCount, float angle);
    /// The points of `from`'s own space a chevron of `wingCount` starts from.
    static std::vector<engine::Vec2> wingPoints(int wingCount);
    /// The wings' speed along their angle.
    static constexpr float kWingSpeed = -15;
    /// The class name of `kind` ("EnemyBullet8").
    static const char* name(EnemyProjectile kind);
};
