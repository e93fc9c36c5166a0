// The rise stopper: a full-screen touch layer put up by a respawn. The first touch ends the
// character's automatic rise and goes on to steer it; the layer then leaves.
#pragma once

#include "scene/Layer.h"

class MainScene;

namespace engine {
class Event;
class Touch;
} // namespace engine

class ReviveLayer : public engine::Layer {
public:
    /// The layer, added to `scene` at z-order 10003.
    static ReviveLayer* create(MainScene* scene);
    bool init() override;
    /// Ends the rise, removes the layer and leaves the touch to the battle.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    const char* className() const override { return "ReviveLayer"; }

    MainScene* scene = nullptr;

protected:
    explicit ReviveLayer(MainScene* battle) : scene(battle) {}
};
