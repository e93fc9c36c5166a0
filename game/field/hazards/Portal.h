// One gate of the portal wall: it opens, stands (looping) and, once the wall is shot down,
// closes and goes.
#pragma once

#include "armature/Armature.h"

class Portal : public engine::Armature {
public:
    /// A gate at `position`, opening (the caller adds it to the scene).
    static Portal* create(const engine::Vec2& position);
    using Armature::init;
    bool init() override;
    /// Opening done: the idle loop (movement 1) follows.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// Closing done: the gate goes.
    void animationEvent1(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// The wall broke: the gate closes (movement 2), then goes.
    void dead();
    const char* className() const override { return "Portal"; }

    bool closing = false;

private:
    explicit Portal(const engine::Vec2& position) : position_(position) {}
    engine::Vec2 position_;
};
