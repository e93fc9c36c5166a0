// What the six bosses share: the fall onto the field and the arrival through the versus banner,
// the wandering along y stopY, the four-layer HUD bar, invulnerability, the phase change at half
// the hit points, the attack clock stepping through the cycle of the current phase, the routines
// of the table, and the death: the explosion, the player held, the fly-off to the top.
#pragma once

#include "enemies/Enemy_BossArmature.h"
#include "enemies/bosses/BossKinds.h"

#include <string>
#include <vector>

struct EnemyBulletKind;

class Boss_Armature : public Enemy_BossArmature {
public:
    /// Boss `number` (1 to 6) at (x, 900), arriving as `arrivalKind` says; null for another number.
    static Boss_Armature* create(MainScene* scene, int number, int x, int arrivalKind);

    /// Begins attacking once the banner is over (MainScene::bossStartAttack).
    virtual void startAttack();
    bool collisionWithFatalBullet(int damage) override;
    /// The fall at speedY; below stopY the banner (or, arriving plainly, startAttack).
    void move(float dt) override;
    /// The attack clock: each due frame the next step of the current phase's cycle.
    void attack(float dt) override;
    int getWidth() const override;
    int getLv() const override;
    std::vector<engine::Rect> getBoundingRect() override;
    /// "dead" completed: the fly-off; a shooting movement completed: runMovement again.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID) override;
    /// The end of the phase change (and Boss 1's charges, Boss 2's steps).
    virtual void boosAnimationEvent(engine::MovementEventType type, const std::string& movementID);
    /// Stops the attack clock, the running routine and the movement-event routing.
    virtual void stopAll();
    /// One wandering leg to (100 … 339, stopY) in 1 s, a rest of 0 or 1 s, and again. A new
    /// call replaces the wandering that runs.
    virtual void callBack();
    /// Starts routine attack<number> (1 to 5) of the table.
    void startRoutine(int number);
    /// One tick of the running routine.
    void routineTick(float dt);
    /// A shot still to come: the frame from now it is fired on, its class's row (picture and
    /// anchor), where from (as the boss stands now), its angle and speed.
    struct ComingShot {
        int frame;
        const EnemyBulletKind* kind;
        engine::Vec2 at;
        float angle, speed;
    };
    /// The shots the running routine fires within `frames` frames where they are fixed ahead:
    /// the turret's chevrons and the volleys of unaimed, unswaying EnemyBullet8 and EnemyBullet10.
    std::vector<ComingShot> comingShots(int frames) const;
    const BossKind& kind() const { return *kind_; }
    const char* className() const override { return kind_->name; }
    /// The hit points one bar layer stands for that are still left, layer 1 (bottom) to 4.
    int layerHitPoints(int layer) const;

    int barLayers = 4;
    /// The HUD bar's percentage of the current layer.
    float barPercent = 100;
    bool invulnerable = false;
    bool phaseTwo = false;
    /// Frames of the running routine and its number (0: none).
    int burstTick = 0;
    int routine = 0;
    /// The looping movement between attacks.
    std::string runMovement = "run";
    /// Speed multiplier and muzzle height of the routines (Boss 3's second phase: 2 and 50).
    float speedFactor = 1;
    int muzzleShift = 0;
    /// Rows of the next fan volley and wings of the next chevron.
    int fanRows = 4;
    int wingCount = 5;
    /// Set once the fly-off has begun.
    bool flyingOff = false;

protected:
    explicit Boss_Armature(MainScene* owner, const BossKind& kind) : Enemy_BossArmature(owner), kind_(&kind) {}
    /// The common construction of the row's boss.
    bool initBoss(int x, int arrivalKind);
    /// The fall is over: the banner, or with arrival kind 0 the attack at once.
    virtual void arrive();
    /// Called with each counted hit before the death test; true skips that test (Boss 1's charges).
    virtual bool beforeDeathTest() { return false; }
    /// The phase checks after a hit that did not kill.
    virtual void checkPhase();
    /// The phase change of the table's bosses.
    virtual void changePhase();
    /// The routine kinds a boss makes itself (Boss 1's missiles).
    virtual void specialRoutine(const BossRoutine&) {}
    /// Death: the player held, the boss's explosion and counters, the bar hidden.
    bool die();
    /// Routes the movement events to boosAnimationEvent.
    void listenForPhase();
    /// The fan volley: rows 1 … fanRows − 1 of EnemyBullet10 pairs and one in the middle.
    void fireFan();
    /// A spray-angle volley of `shots` (angles ±0…6, speeds −5…−9).
    void fireSpray(std::span<const EnemyShot> shots, const engine::Vec2& offset);
    /// Replaces the boss's collision outline with contour `contour` (in the kind's own set).
    void switchOutline(const char* contour);
    /// Runs `legs` as the wandering (tagged, so a new one replaces it).
    void runWandering(engine::Action* legs);
    void stopWandering();
    /// Enters ENEMY_ATTACK with the attack clock scheduled, its counter kept.
    void runClock();

private:
    /// The bar after a counted hit.
    void updateBar();
    void fireRoutine(const BossRoutine& r);
    void endRoutine();
    /// "dead" completed: up and away, then gone.
    void flyOff();

    const BossKind* kind_;
};
