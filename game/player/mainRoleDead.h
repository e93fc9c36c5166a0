// The effect shown where the character loses its last life: it rises 100 points and doubles in
// size over a second, then goes.
#pragma once

#include "armature/Armature.h"

class MainScene;

class mainRoleDead : public engine::Armature {
public:
    /// The effect at the character's position, added to `scene` at z-order 8001.
    static mainRoleDead* create(MainScene* scene);
    using Armature::init;
    bool init() override;
    const char* className() const override { return "mainRoleDead"; }

    engine::ArmatureAnimation* animation = nullptr;

protected:
    explicit mainRoleDead(MainScene* battle) : scene_(battle) {}

private:
    MainScene* scene_;
};
