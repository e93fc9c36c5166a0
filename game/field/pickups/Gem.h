// A gem, worth one coin: the base of the dropped gem (GemMove) and of the coin stage's gems. It
// plays its kind's frame animation and adds itself to the battle scene, higher on the screen
// drawn further back.
#pragma once

#include "scene/Sprite.h"

class MainScene;

class Gem : public engine::Sprite {
public:
    /// The frame animation and the pickup sound of gem `kind` (1..3), or null for another kind.
    static const char* animationOf(int kind);
    static const char* soundOf(int kind);

    using Sprite::init;
    bool init() override;
    /// One frame of a dropped gem's fall: 5 points down; collected on contact with the character,
    /// gone (no coin) below y −100.
    void moveStraightMoving(float dt);
    /// The pickup: sound, sparkle, the coin, and the gem goes.
    void collisionWithMainRole();
    const char* className() const override { return "Gem"; }

    static constexpr float kFallStep = 5;
    static constexpr float kFloor = -100;

    MainScene* scene = nullptr;
    int kind = 1;
    int value = 1;
    /// The fall has started (after the burst).
    bool falling = false;

protected:
    Gem(MainScene* owner, const engine::Vec2& position, int gemKind) : scene(owner), kind(gemKind), position_(position) {}

private:
    engine::Vec2 position_;
};
