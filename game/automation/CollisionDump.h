// The collision shapes of every actor of a battle, in the battle's space, for `dump FILE rects`:
// the character's and each enemy's box and outline rectangles (as the collision tests place
// them), and each projectile's box (the character's straight bullets hit by their position).
#pragma once

#include "automation/DumpValue.h"

class MainScene;

class CollisionDump {
public:
    /// { mainRole: {box, rects}, enemyList: [{class, state, box, rects}], enemyBulletList: [{class, box}], ... }
    static DumpValue battle(MainScene& scene);
};
