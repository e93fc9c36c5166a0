// The homing bullet: it spins through a launch loop, then every 0.1 s picks the nearest enemy
// and turns 20 degrees a frame the short way toward it, trailing a streak. With no enemy left it
// flies straight on until one appears. In the character-select preview it runs its launch loop,
// then flies straight on along its rotation without looking for enemies.
#pragma once

#include "base/RefPtr.h"
#include "base/WeakPtr.h"
#include "player/MainRoleBullet.h"
#include "scene/MotionStreak.h"

class Enemy_Armature;

class MainRoleBulletTrace : public MainRoleBullet {
public:
    /// A homing bullet from `position` at `angle`, `speed` points a frame, spinning `spinStep`
    /// degrees a frame in its launch loop, dealing `damage` (30, 40 or 50 choose its trail).
    static MainRoleBulletTrace* create(MainScene* scene, const engine::Vec2& position, float angle, float speed, int spinStep,
                                       int damage, const std::string& picture);
    /// The same bullet in the character-select preview `panel` (trail included), kept in no list:
    /// after its launch loop it flies straight on and leaves above y 900.
    static MainRoleBulletTrace* createPreview(engine::Node* panel, const engine::Vec2& position, float angle, float speed,
                                              int spinStep, int damage, const std::string& picture);
    /// Builds the bullet (a sprite's init() must stay the plain one: the picture loaders call it).
    bool initTrace();
    /// The launch loop, every frame until a full turn is done.
    void updateRotationAndMove(float dt);
    /// Steering and flight toward the target, every frame.
    void move(float dt) override;
    /// Straight flight along the rotation while there is no enemy (in a preview, always).
    void move1(float dt) override;
    /// Target choice, every 0.1 s after the launch loop.
    void seekEnemy(float dt);
    /// Which way to turn toward the target, every frame while there is one.
    void seekRotation(float dt);
    /// Keeps the trail on the bullet, every frame.
    void onUpdate(float dt);
    /// Also takes the trail away.
    void removeSelf() override;
    const char* className() const override { return "MainRoleBulletTrace"; }

    int spinStep = 0;
    engine::Vec2 aimPoint;
    float bearing = 0;
    /// The enemy chased; read only while it is alive and still in the scene's enemyList (a
    /// newcomer at the address of a freed target is not the target).
    engine::WeakPtr<Enemy_Armature> target;
    engine::Sprite* marker = nullptr;
    int turnStep = 0;
    engine::RefPtr<engine::MotionStreak> streak;

protected:
    MainRoleBulletTrace(MainScene* owner, engine::Node* preview, const engine::Vec2& position, float angle, float bulletSpeed,
                        int spin, int bulletDamage, const std::string& picture)
        : MainRoleBullet(owner, preview, position, angle, bulletSpeed), spinStep(spin), picture_(picture), damage_(bulletDamage) {
    }

private:
    /// One step of `speed` along the rotation; true when it left the wide bounds.
    bool flyAlongRotation();
    /// Leaves roleBulletList (in battle) and goes with its trail.
    void leave();
    /// The target, while it is alive and in enemyList (constant time).
    Enemy_Armature* listedTarget() const;

    std::string picture_;
    int damage_;
};
