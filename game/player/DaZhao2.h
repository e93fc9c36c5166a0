// A bomb rocket: it flies up the screen and bursts above y 700. The bomb deals its damage
// itself; the rockets are what the player sees of it.
#pragma once

#include "armature/Armature.h"

class MainScene;

class DaZhao2 : public engine::Armature {
public:
    /// A rocket from `position` at `angle` degrees (clockwise from up), `speed` points a frame
    /// upward, added to `scene` at z-order 6.
    static DaZhao2* create(MainScene* scene, const engine::Vec2& position, float angle, float speed);
    using Armature::init;
    bool init() override;
    /// Flight, every frame; above y 700 the rocket bursts and then goes.
    virtual void move(float dt);
    const char* className() const override { return "DaZhao2"; }

    engine::ArmatureAnimation* animation = nullptr;
    MainScene* scene = nullptr;
    float xStep = 0;
    float speed = 0;

protected:
    DaZhao2(MainScene* battle, const engine::Vec2& position, float angle, float rocketSpeed)
        : scene(battle), speed(rocketSpeed), position_(position), angle_(angle) {}

private:
    engine::Vec2 position_;
    float angle_;
};
