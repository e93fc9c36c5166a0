// An airdrop: a bomb that drops onto the road at a point after a delay and explodes. Between its
// animation's frame events "collision1" and "collision2" the blast hurts the character; the crater
// then scrolls with the road until the animation ends.
#pragma once

#include "armature/Armature.h"
#include "base/Rect.h"

class MainScene;

class Airdrop : public engine::Armature {
public:
    /// An airdrop at `point` that shows up after `delay` seconds; added to `scene` hidden.
    static Airdrop* create(MainScene* scene, const engine::Vec2& point, float delay);
    using Armature::init;
    bool init() override;
    /// After the delay: shown, listed in airdropList, its drop played.
    void addThis(float dt);
    void onFrameEvent(engine::Bone* bone, const std::string& eventName, int originFrame, int currentFrame);
    /// One frame of scrolling with the road.
    void move(float dt);
    /// One frame of the blast against the character (only while the window is open).
    void updateCollision(float dt);
    /// The blast's box in the scene's coordinates.
    engine::Rect getMyBoundingBox() const;
    /// Leaves airdropList and the scene once the drop completes.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "Airdrop"; }

    /// The blast's box in the airdrop's own coordinates.
    static constexpr engine::Rect kBlast{-60, -34, 125, 152};

    MainScene* scene = nullptr;
    engine::Vec2 dropPoint;
    float delay = 0;
    /// Between "collision1" and "collision2": the blast hurts.
    bool windowOpen = false;
    /// Shown and dropping (after the delay).
    bool dropping = false;

private:
    Airdrop(MainScene* owner, const engine::Vec2& point, float wait) : scene(owner), dropPoint(point), delay(wait) {}
};
