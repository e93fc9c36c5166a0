// The base of every straight-flying enemy projectile: a sprite that moves by its velocity every
// frame, leaves the screen at fixed bounds and joins the battle's enemyBulletList, from where the
// scene tests it against the character, the shield and the bomb. Its kinds are in
// EnemyBulletKinds.h; the laser bolts (EnemyLaserBullet.h) and the falling missile
// (EnemyBulletUpMissile.h) derive from it.
#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"
#include "scene/Sprite.h"

#include <string>

class MainScene;

/// 0: the per-frame move is scheduled; 1: the bullet is taken off its parent.
enum enemyBullet_state { ENEMY_BULLET_MOVE = 0, ENEMY_BULLET_REMOVE = 1 };

class EnemyBullet : public engine::Sprite {
public:
    /// A bullet showing `picture` at `position`, flying at `angle` degrees (clockwise, 0 up) with
    /// `speed` points a frame, added to `scene` at z 1501 and to its enemyBulletList.
    static EnemyBullet* create(MainScene* scene, const engine::Vec2& position, float angle, float speed, const char* picture);

    /// One frame of the standard flight: position += velocity, then the bounds test.
    virtual void move(float dt);
    /// 0 schedules `move` every frame, 1 takes the bullet off its parent.
    virtual void bulletLogic(enemyBullet_state state);
    /// (x − width × anchorX, y − height × anchorY, width, height) in the parent's space.
    virtual engine::Rect getMyBoundingBox() const;
    /// That box for a bullet of `size` anchored at `anchor` standing at `position` (also for
    /// one not yet fired).
    static engine::Rect boxAt(const engine::Vec2& position, const engine::Size& size, const engine::Vec2& anchor);
    /// Removes the node with clean-up (and what goes with it, in the kinds that carry more).
    virtual void removeSelf();
    /// Stores `state` and runs bulletLogic on it.
    void setState(enemyBullet_state state);

    /// A speed `speed` along `angle` degrees, clockwise from up: (sin a × s, cos a × s).
    static engine::Vec2 velocityAlong(float angle, float speed);
    /// Beyond the flying field: y < −100, y > 900, x < −100 or x > 580.
    static bool isOutOfBounds(const engine::Vec2& position);

    const char* className() const override { return "EnemyBullet"; }

    int damage = 1;
    float velocityY = 0, velocityX = 0;
    enemyBullet_state bulletState = ENEMY_BULLET_MOVE;
    MainScene* scene = nullptr;

protected:
    /// Where a new bullet goes: the first form (scene at z 1501, enemyBulletList, moving); the
    /// group form (listed, but neither moving nor added: a group carries it); the unlisted form
    /// (added and moving, kept in no list).
    enum class Placement { Scene, Group, Unlisted };

    EnemyBullet(MainScene* owner, const engine::Vec2& position, float angle, float speed)
        : scene(owner), position_(position), angle_(angle), speed_(speed) {}
    /// Loads `picture` with `anchor`, sets velocity, rotation and position, and places the bullet.
    bool initBullet(const std::string& picture, const engine::Vec2& anchor, Placement placement);
    /// Leaves the battle's list this bullet is in.
    virtual void leaveList();
    /// The standard step without the bounds test.
    void step() { setPosition(getPositionX() + velocityX, getPositionY() + velocityY); }
    /// The bounds test: off screen, the bullet leaves its list and removes itself.
    void leaveIfOutOfBounds();

    engine::Vec2 position_;
    float angle_;
    float speed_;
};
