// A particle burst (the player character's death blast) that removes itself after a second.
// The creator adds it to the scene.
#pragma once

#include "scene/ParticleSystem.h"

#include <string>

class bullet_explode1 : public engine::ParticleSystem {
public:
    /// A burst from particle file `file` at `position`; null when the file cannot be read.
    static bullet_explode1* create(const engine::Vec2& position, const std::string& file);
    bool init() override;
    /// Takes the burst away (1 s after creation).
    void removeSelf(float dt);
    const char* className() const override { return "bullet_explode1"; }

protected:
    bullet_explode1(const engine::Vec2& position, const std::string& file) : position_(position), file_(file) {}

private:
    engine::Vec2 position_;
    std::string file_;
};
