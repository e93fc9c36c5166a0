// A gem dropped by a dying enemy or by a bullet the shield's blast cancels: it bursts 150 to 249
// points up in 0.3 s, then falls down the screen.
#pragma once

#include "field/pickups/Gem.h"

class GemMove : public Gem {
public:
    /// A gem of `kind` (1..3) bursting from `position`; null for another kind.
    static GemMove* create(MainScene* scene, const engine::Vec2& position, int kind);
    bool init() override;
    const char* className() const override { return "GemMove"; }

    /// The burst drawn at construction.
    engine::Vec2 burst;

private:
    using Gem::Gem;
};
