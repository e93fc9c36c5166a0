// A prop: fire power, shield or bomb. A carrier brings it on its back and throws it; it drops,
// bounces around the screen until the character comes near (the scene's magnet), then flies into
// the character, which collects it.
#pragma once

#include "scene/Sprite.h"

class MainScene;

/// The kinds of prop; the pickup calls the scene operation of its kind.
enum prop_type { PROP_GONGJI = 0, PROP_HUDUN = 1, PROP_DAZHAO = 2 };

class Prop : public engine::Sprite {
public:
    /// Where a prop is in its life (dumped by scripts).
    enum class Phase { Carried, Thrown, Bouncing, Homing };

    /// A prop of `kind` (0..2) in `scene`'s propList, not yet on the scene; null for another kind.
    static Prop* create(MainScene* scene, int kind);
    using Sprite::init;
    bool init() override;
    /// The throw: leaves its carrier, joins the scene at `point`, drops 100 points in 0.5 s, then
    /// bounces.
    void runA(const engine::Vec2& point);
    /// One frame of bouncing inside the 480 × 800 screen.
    void move1(float dt);
    /// The magnet caught it: from now on it flies into the character.
    void moveToMainRole();
    /// One frame of homing, 10 points toward the character; collected on contact.
    void move(float dt);
    /// The pickup: the kind's effect unless the character is dead, then the prop goes.
    void collisionWithMainRole();
    const char* className() const override { return "Prop"; }

    /// The picture of prop `kind` ("prop_1.png" .. "prop_3.png").
    static const char* pictureOf(int kind);
    /// Distance from the character's attraction point below which the magnet takes a prop.
    static constexpr float kMagnetRadius = 150;
    /// The character's attraction point, in its own coordinates.
    static constexpr engine::Vec2 kMagnetPoint{0, 26};

    int kind = PROP_GONGJI;
    MainScene* scene = nullptr;
    /// The bounce step, points per frame.
    engine::Vec2 velocity;
    /// +10 or −10: the homing step's sign, toward the character's height.
    int homingStep = 10;
    Phase phase = Phase::Carried;

protected:
    Prop(MainScene* owner, int propKind) : kind(propKind), scene(owner) {}
};
