// The burst of a boss missile: the spark armature three times larger, which hurts the player
// character once, when it appears, if the character is inside it. It adds itself to the battle.
#pragma once

#include "armature/Armature.h"
#include "base/Rect.h"

class MainScene;

class missiel_explode : public engine::Armature {
public:
    /// A burst at `position`, added to `scene` at z-order 10.
    static missiel_explode* create(MainScene* scene, const engine::Vec2& position);
    using Armature::init;
    bool init() override;
    /// Removes the burst once its movement completes.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "missiel_explode"; }

    MainScene* scene = nullptr;
    /// The area tested against the player character, in the scene's space (at scale 3).
    engine::Rect hitBox;

protected:
    missiel_explode(MainScene* owner, const engine::Vec2& position) : scene(owner), position_(position) {}

private:
    engine::Vec2 position_;
};
