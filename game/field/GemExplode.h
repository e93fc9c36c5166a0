// The sparkle where a pickup was collected: one pass of its armature. It adds itself to the battle.
#pragma once

#include "armature/Armature.h"

class MainScene;

class GemExplode : public engine::Armature {
public:
    /// A sparkle at `position`, added to `scene` at z-order 10000.
    static GemExplode* create(MainScene* scene, const engine::Vec2& position);
    using Armature::init;
    bool init() override;
    /// Removes the sparkle once its movement completes.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "GemExplode"; }

    MainScene* scene = nullptr;

protected:
    GemExplode(MainScene* owner, const engine::Vec2& position) : scene(owner), position_(position) {}

private:
    engine::Vec2 position_;
};
