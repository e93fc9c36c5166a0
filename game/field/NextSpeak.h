// The blinking arrow that asks for the next dialogue page. It adds itself to the battle; the
// dialogue removes it when the page changes.
#pragma once

#include "scene/Sprite.h"

class MainScene;

class NextSpeak : public engine::Sprite {
public:
    /// An arrow at `position`, added to `scene` at z-order 10004.
    static NextSpeak* create(MainScene* scene, const engine::Vec2& position);
    bool init() override;
    const char* className() const override { return "NextSpeak"; }

    MainScene* scene = nullptr;

protected:
    NextSpeak(MainScene* owner, const engine::Vec2& position) : scene(owner), position_(position) {}

private:
    engine::Vec2 position_;
};
