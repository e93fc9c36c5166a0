// Boss 1's missile: slides out of the boss's hatch, flies off the bottom edge, then drops from
// high above onto a marked spot at 1000 points a second and bursts there (missiel_explode).
#pragma once

#include "base/Vec2.h"
#include "scene/Sprite.h"

namespace engine {
class Armature;
}
class MainScene;

class EnemyBulletBossMissile : public engine::Sprite {
public:
    /// A missile at `position` (in its launcher) with `speed` and `angle`: velocity
    /// (sin angle × speed, speed). It does not move until startMove.
    static EnemyBulletBossMissile* create(MainScene* scene, const engine::Vec2& position, float speed, float angle);

    /// Moves the missile from its launcher onto the scene at `worldPosition`, z 1501, turned to
    /// its angle, and starts its flight.
    void startMove(const engine::Vec2& worldPosition);
    /// One frame: position += velocity; below y −100 it turns into the drop on a target.
    void move(float dt);
    /// The fall time from `startY` onto `targetY` at 1000 points a second.
    static float fallSeconds(float startY, float targetY) { return (startY - targetY) / 1000.0f; }
    const char* className() const override { return "EnemyBulletBossMissile"; }

    MainScene* scene = nullptr;
    float angle = 0;
    float velocityX = 0, velocityY = 0;
    int targetX = 0, targetY = 0;
    engine::Armature* marker = nullptr;
    /// Whether it is dropping onto its target.
    bool dropping = false;

private:
    EnemyBulletBossMissile(MainScene* owner, float missileAngle, float speed);
    bool initMissile(const engine::Vec2& position);
    void dropOnTarget();
    void explode();
};
