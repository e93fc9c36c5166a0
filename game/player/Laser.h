// The hazard laser: a vertical beam the level script puts on the screen; it hurts only the
// player character. Kind 1 shows its warning line ("ready"), waits `delay` seconds, fires once
// ("attack1") and goes. Kind 2 fires as soon as its warning ends ("attack2", looping) and drifts
// sideways 2 points a frame between the screen's edges for 1201 frames. While it fires, the
// armature's frame events "notCollision" and "canCollision" switch the beam off and on.
#pragma once

#include "armature/Armature.h"
#include "base/Rect.h"

#include <string>

class MainScene;

class Laser : public engine::Armature {
public:
    /// A laser of `kind` (1 or 2) at (x, 400) with z-order x, added to `scene` and to its laserList;
    /// kind 1 fires `delay` seconds after its warning.
    static Laser* create(MainScene* scene, int x, float delay, int kind);
    using Armature::init;
    bool init() override;
    const char* className() const override { return "Laser"; }

    /// Where kind 2's drift turns back.
    static constexpr float kLeftEdge = 0, kRightEdge = 480;

    /// The beam: (-13, -340, 23, 680) around the laser's position, in its parent's space.
    engine::Rect getMyBoundingBox() const;

    /// Kind 1 fires: the warning sound, "attack1" and the collision test.
    void attack1(float dt);
    /// Kind 2's sideways drift, every frame.
    void move(float dt);
    /// The beam against the character, every frame while it fires.
    void updateCollision(float dt);
    /// Kind 2's life, every frame while it fires: it goes after 1201 frames.
    void removeSelf(float dt);
    /// Kind 2 fires: "attack2", the drift, the collision test and the life count.
    void attack2();
    /// Kind 1's movement events: the warning ended (fire later) or the shot ended (go).
    void animationEvent1(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// Kind 2's movement events: the warning ended, fire.
    void animationEvent2(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// Frame events of the firing movements: "notCollision" and "canCollision".
    void onFrameEvent(engine::Bone* bone, const std::string& eventName, int originFrameIndex, int currentFrameIndex);

    MainScene* scene = nullptr;
    int driftStep = 0;
    engine::ArmatureAnimation* animation = nullptr;
    bool collisionOn = false;
    float delay = 0;
    bool fired = false;
    int lifeFrames = 0;

protected:
    Laser(MainScene* battle, int x, float fireDelay, int kind) : scene(battle), delay(fireDelay), x_(x), kind_(kind) {}

private:
    /// Out of the scene's laserList and off the scene.
    void leave();

    int x_;
    int kind_;
};
