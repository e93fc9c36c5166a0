// The shield bubble: an armature the character wears while a shield runs. When it absorbs a hit
// without breaking it blinks for 3 s, then the character can be hit again.
#pragma once

#include "armature/Armature.h"

class MainScene;

class Hudun : public engine::Armature {
public:
    static Hudun* create(MainScene* scene);
    using Armature::init;
    bool init() override;
    /// The shield absorbed a hit: 15 blinks (3 s), then the character is open to hits again.
    void wudi();
    const char* className() const override { return "Hudun"; }

    MainScene* scene = nullptr;

protected:
    explicit Hudun(MainScene* battle) : scene(battle) {}
};
