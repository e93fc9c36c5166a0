// The spinning blade groups thrown by some enemies: a fan (FengShanNode, three "fengshan.png"
// blades) and a saw (JuNode, two "ju.png" blades, half as big again when big). The group carries
// its blades (EnemyBullet14 with their shadows, in enemyBulletList), turns once every 2 s and
// falls 3 points a frame; it leaves below y −500. One row per group holds what differs.
#pragma once

#include "scene/Node.h"

#include <array>

class MainScene;

struct SpinningGroupKind {
    const char* name;
    const char* picture;
    std::array<float, 3> offsets;
    int blades;
    /// The scale of a big group (1: the group has no big form).
    float bigScale;
};

inline constexpr std::array<SpinningGroupKind, 2> kSpinningGroupKinds{{
    {"FengShanNode", "fengshan.png", {-100, 100, 0}, 3, 1},
    {"JuNode", "ju.png", {-70, 70, 0}, 2, 1.5f},
}};

class SpinningGroup : public engine::Node {
public:
    using Node::init;
    bool init() override;
    /// One frame: 3 points down; gone below y −500.
    void move(float dt);
    const SpinningGroupKind& kind() const { return *kind_; }
    const char* className() const override { return kind_->name; }

    static constexpr float kFall = 3, kFloor = -500;
    static constexpr float kSecondsPerTurn = 2;

    MainScene* scene = nullptr;
    bool big = false;

protected:
    SpinningGroup(const SpinningGroupKind& kind, MainScene* owner, const engine::Vec2& position, bool isBig)
        : scene(owner), big(isBig), kind_(&kind), position_(position) {}

private:
    const SpinningGroupKind* kind_;
    engine::Vec2 position_;
};

/// Three fan blades.
class FengShanNode : public SpinningGroup {
public:
    static FengShanNode* create(MainScene* scene, const engine::Vec2& position);

private:
    using SpinningGroup::SpinningGroup;
};

/// Two saw blades; `big` scales the group by 1.5.
class JuNode : public SpinningGroup {
public:
    static JuNode* create(MainScene* scene, const engine::Vec2& position, bool big);

private:
    using SpinningGroup::SpinningGroup;
};
