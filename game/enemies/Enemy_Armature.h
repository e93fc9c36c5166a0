// The root of every enemy on the battlefield: an armature on the battle scene that joins the
// scene's enemyList when it is made, takes hits through collisionWithFatalBullet and reports the
// end of its "attack" and "dead" movements (the shooting-movement protocol). The position is the
// middle of the bottom edge (anchor (0.5, 0)).
#pragma once

#include "armature/Armature.h"
#include "base/Rect.h"

#include <string>
#include <vector>

class MainScene;

enum enemy_state { ENEMY_ENTER = 0, ENEMY_ATTACK = 1, ENEMY_DEAD = 3 };

class Enemy_Armature : public engine::Armature {
public:
    /// Adds `damage`; true when this hit killed the enemy (the scene then erases it from enemyList).
    virtual bool collisionWithFatalBullet(int damage) = 0;
    /// The entry flight, every frame in ENEMY_ENTER.
    virtual void move(float dt) = 0;
    virtual void setState(enemy_state newState) = 0;
    /// A copy of the scene's collision rectangles for the enemy's outline, in its own space.
    virtual std::vector<engine::Rect> getBoundingRect() = 0;
    /// Movement events while routed here: after "attack" the enemy runs again; after "dead" it
    /// leaves the scene 0.1 s later.
    virtual void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// (x − width × anchorX, y − height × anchorY, width, height): the coarse box of the hit test.
    engine::Rect getMyBoundingBox() const;
    /// Plays "attack" and routes the movement events to animationEvent.
    void playAttack();
    const char* className() const override { return "Enemy_Armature"; }

    int hitPoints = 0;
    int damageTaken = 0;
    int attackInterval = 0;
    float speedX = 0, speedY = 0;
    int stopY = 0;
    int rewardValue = 20;
    enemy_state state = ENEMY_ENTER;
    /// The battle (not owned: it owns the enemy).
    MainScene* scene = nullptr;
    engine::ArmatureAnimation* animation = nullptr;
    int attackCounter = 0;

protected:
    explicit Enemy_Armature(MainScene* owner) : scene(owner) {}
    /// Builds armature `armatureName`, adds the enemy to the scene (z 0) and to its enemyList.
    bool initEnemy(const std::string& armatureName);
    /// Routes the movement events to animationEvent.
    void listenToMovements();
};
