// The small hit spark where a bullet strikes: one pass of the spark armature, then it goes.
// The creator adds it to the scene.
#pragma once

#include "armature/Armature.h"

class bullet_explode : public engine::Armature {
public:
    /// A spark at `position`, not yet added anywhere.
    static bullet_explode* create(const engine::Vec2& position);
    bool _init(const engine::Vec2& position);
    /// Removes the spark once its movement completes.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "bullet_explode"; }

protected:
    explicit bullet_explode(const engine::Vec2& position) : position_(position) {}
    engine::Vec2 position_;
};
