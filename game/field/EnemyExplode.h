// The explosion of a dying enemy, with its sound: kind 0 a regular enemy, 1 a mid-boss. The
// creator adds it to the scene.
#pragma once

#include "armature/Armature.h"

class EnemyExplode : public engine::Armature {
public:
    /// An explosion of `kind` at `position`, not yet added anywhere.
    static EnemyExplode* create(const engine::Vec2& position, int kind);
    using Armature::init;
    bool init() override;
    /// Removes the explosion once its movement completes.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "EnemyExplode"; }

protected:
    EnemyExplode(const engine::Vec2& position, int kind) : position_(position), kind_(kind) {}

private:
    engine::Vec2 position_;
    int kind_;
};
