// A gem the coin car throws: a gem (one coin), ringed in gold, that bursts out of the car and then
// falls fast, 10 points a frame. Caught in the character's box it counts on the catch streak; missed below the
// screen it breaks the streak until the streak reached seven.
#pragma once

#include "field/pickups/Gem.h"

class GemMoneyBg : public Gem {
public:
    /// A gem of `kind` (1..3) thrown from `position`; null for another kind.
    static GemMoneyBg* create(MainScene* scene, const engine::Vec2& position, int kind);
    bool init() override;
    /// One frame of the fall.
    void moveStraightMoney(float dt);
    /// The catch: sound, the streak, the sparkle, the coin, and the gem goes.
    void collisionWithMainRole_money();
    const char* className() const override { return "GemMoneyBg"; }

    static constexpr float kFallStep = 10;
    static constexpr int kZOrder = 8003;

    /// The burst drawn at construction.
    engine::Vec2 burst;

private:
    using Gem::Gem;
};
