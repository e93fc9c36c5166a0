// The character's beam: a column drawn up from the character to the nearest enemy it touches
// (770 points when it touches none), taking 1 hit point a frame from that enemy. It hangs on the
// character, joins roleLaserList and, unless permanent, ends 0.45 s after it appeared. A beam
// with no scene (the character-select preview) joins no list, tests nothing and is drawn full
// length.
#pragma once

#include "base/Rect.h"
#include "scene/Sprite.h"

#include <vector>

class MainScene;

class MainRoleBullet_laser : public engine::Sprite {
public:
    /// A beam at `position` in `owner`'s space, added to `owner` at z-order 1000 and listed in
    /// `scene`'s roleLaserList; with `scene` null, a preview beam in no list.
    static MainRoleBullet_laser* create(MainScene* scene, engine::Node* owner, const engine::Vec2& position, bool permanent);
    /// Builds the beam (a sprite's init() must stay the plain one: the picture loaders call it).
    bool initLaser();
    /// Finds the nearest enemy on the beam, hurts it and draws the beam up to it; every frame.
    void updateLaserCollisionWithEnemy(float dt);
    /// The end of a short beam (timer).
    void removeSelf(float dt);
    /// Ends the beam: it stops hurting, hides and leaves its owner 0.1 s later.
    void removeSelf();
    /// Draws the beam `beamLength` high: the frame animation resets the picture rectangle
    /// whenever it changes frame, so the beam is drawn from its own length.
    void draw(engine::Renderer& renderer, const engine::RenderState& state) override;
    const char* className() const override { return "MainRoleBullet_laser"; }

    static constexpr float kLength = 770;
    static constexpr float kWidth = 89;

    MainScene* scene = nullptr;
    engine::Node* owner = nullptr;
    engine::Sprite* head = nullptr;
    engine::Sprite* hit = nullptr;
    int damage = 0;
    /// Length drawn, set by the collision test.
    float beamLength = 0;

protected:
    MainRoleBullet_laser(MainScene* battle, engine::Node* node, const engine::Vec2& position, bool permanent)
        : scene(battle), owner(node), position_(position), permanent_(permanent) {}

private:
    /// The collision rectangles of `enemy` (of enemyList) in the scene's space.
    static std::vector<engine::Rect> enemyRects(engine::Node* enemy);
    /// One point of damage to `enemy` (of enemyList) unless it is dead; true when it killed it.
    static bool hurtEnemy(engine::Node* enemy);

    engine::Vec2 position_;
    bool permanent_;
    /// Shown and not yet ended.
    bool active_ = false;
};
