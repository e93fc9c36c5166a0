// What a thrown projectile and its shadow share: anchor, scale, spin, sway and special motion.
#pragma once

#include "base/Vec2.h"

/// How a projectile flies: the base step along its velocity, the 2 s curve, the snake weave,
/// or carried by a blade group.
enum class EnemyBulletMotion { Standard, Curve, Snake, Blade };

struct EnemyBulletLook {
    engine::Vec2 anchor{0.5f, 0.5f};
    float scale = 1;
    /// Seconds per full turn; 0 does not spin.
    float spinPeriod = 0;
    /// Spins only when it shows "fengshan.png" (the kinds whose picture is given).
    bool spinOnlyFan = false;
    EnemyBulletMotion motion = EnemyBulletMotion::Standard;
    /// Sway amplitude (points, may be negative) and whether it sways at all.
    float sway = 0;
    bool swayOn = false;

    /// Whether a projectile showing `picture` spins.
    bool spins(const char* picture) const;
};
