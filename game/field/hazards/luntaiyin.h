// A tyre track left on the road behind KV: it scrolls away with the road and goes at the bottom.
#pragma once

#include "scene/Sprite.h"

class MainScene;

class luntaiyin : public engine::Sprite {
public:
    /// A track at `position` (its top edge), added to `scene` at z-order 1, under everything but
    /// the road.
    static luntaiyin* create(MainScene* scene, const engine::Vec2& position);
    using Sprite::init;
    bool init() override;
    /// One frame: down by the scroll speed; gone once below y 0.
    void move(float dt);
    const char* className() const override { return "luntaiyin"; }

    MainScene* scene = nullptr;

private:
    luntaiyin(MainScene* owner, const engine::Vec2& position) : scene(owner), position_(position) {}
    engine::Vec2 position_;
};
