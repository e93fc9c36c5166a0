// The beam's emitter: a glow that grows on the character for half a second, then gives way to
// the beam itself (MainRoleBullet_laser) at the same place. With no scene it is the
// character-select preview's emitter and its beam is only drawn.
#pragma once

#include "scene/Sprite.h"

class MainScene;

class LaserHead : public engine::Sprite {
public:
    /// An emitter at `position` in `owner`'s space, added to `owner`; `permanent` beams last
    /// until the character ends them. `scene` null: a preview emitter.
    static LaserHead* create(MainScene* scene, engine::Node* owner, const engine::Vec2& position, bool permanent);
    /// Builds the emitter (a sprite's init() must stay the plain one: the picture loaders call it).
    bool initHead();
    const char* className() const override { return "LaserHead"; }

protected:
    LaserHead(MainScene* scene, engine::Node* owner, const engine::Vec2& position, bool permanent)
        : scene_(scene), owner_(owner), position_(position), permanent_(permanent) {}

private:
    /// Gives way to the beam.
    void fire();

    MainScene* scene_;
    engine::Node* owner_;
    engine::Vec2 position_;
    bool permanent_;
};
