// One bullet of a character's volley, as a row of its fire table: the straight kind, the offset
// from the character and the tilt. The four characters keep one table of rows per fire level and
// fire them through here, in battle onto the scene or in the character-select preview into its
// panel.
#pragma once

#include "base/Vec2.h"

#include <span>

class MainRole_Armature;
class MainRoleBullet;

struct MainRoleShot {
    /// Points per frame of every straight bullet a character fires.
    static constexpr float kSpeed = 15;

    /// MainRoleBullet1 … MainRoleBullet18, not 16 (the side shot has its own timer).
    int kind;
    /// Offset from the character's position.
    float dx, dy;
    /// Angle in degrees, clockwise from up: upright kinds only tilt their picture.
    float tilt = 0;

    /// Fires `shot` from `role`: a battle character's bullet joins its scene and roleBulletList, a
    /// preview's goes into its panel and no list. Null for a kind that is not a straight one.
    static MainRoleBullet* fire(MainRole_Armature& role, const MainRoleShot& shot);
    /// One frame of the volley timer: when a volley is due, fires every row of `volley` and counts
    /// it for the attack sound. True when it fired.
    static bool volley(MainRole_Armature& role, std::span<const MainRoleShot> volley);
};
