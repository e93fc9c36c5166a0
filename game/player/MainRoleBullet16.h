// The spinning side shot: it sweeps its heading by a step a frame until the heading passes 60
// degrees to its side, then flies straight on, spinning all the while. It joins spinBulletList,
// where the scene tests it by its box and cancels it against enemy bullets.
#pragma once

#include "player/MainRoleBullet.h"

class MainRoleBullet16 : public MainRoleBullet {
public:
    /// A shot from `position` heading `heading` degrees (clockwise from up), `speed` points a
    /// frame, turning `headingStep` degrees a frame; it sweeps to the right when `sweepRight`.
    static MainRoleBullet16* create(MainScene* scene, const engine::Vec2& position, float heading, float speed, bool sweepRight,
                                    float headingStep);
    /// The same shot in the character-select preview panel, kept in no list.
    static MainRoleBullet16* createPreview(engine::Node* panel, const engine::Vec2& position, float heading, float speed,
                                           bool sweepRight, float headingStep);
    /// Builds the bullet (a sprite's init() must stay the plain one: the picture loaders call it).
    bool initSpin();
    /// Battle flight, every frame.
    void move(float dt) override;
    /// Preview flight, every frame.
    void move1(float dt) override;
    const char* className() const override { return "MainRoleBullet16"; }

    float heading = 0;
    float headingStep = 0;
    bool sweepRight = false;

protected:
    MainRoleBullet16(MainScene* owner, engine::Node* preview, const engine::Vec2& position, float startHeading, float bulletSpeed,
                     bool right, float step)
        : MainRoleBullet(owner, preview, position, 0, bulletSpeed), heading(startHeading), headingStep(step), sweepRight(right) {}

private:
    /// Turns and moves one frame; true when the shot left the wider side bounds.
    bool sweep(float left, float right);
};
