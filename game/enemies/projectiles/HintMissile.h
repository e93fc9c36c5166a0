// The marker that announces a falling missile: after its delay it shows a blinking guide line
// down the screen and plays its warning; when its movement completes it launches an
// EnemyBulletUpMissile and stays (with the line) until that missile is low enough to hit.
#pragma once

#include "armature/Armature.h"
#include "armature/MovementEventType.h"
#include "base/Vec2.h"

#include <string>

namespace engine {
class Sprite;
}
class MainScene;

class HintMissile : public engine::Armature {
public:
    /// A hint of `kind` (0 the big missile, any other a small one) for a missile starting at
    /// `position` with `missileSpeed`, shown after `delay` seconds.
    static HintMissile* create(MainScene* scene, int kind, const engine::Vec2& position, float missileSpeed, float delay);

    /// Shows the marker and the guide line, plays the marker and the sound.
    void addThis(float dt);
    /// Removes the guide line and the marker.
    void removeSelf();
    /// The marker's movement completed: the missile starts.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "HintMissile"; }

    MainScene* scene = nullptr;
    int kind = 1;
    engine::Vec2 missilePosition;
    float missileSpeed = 0;
    engine::Sprite* line = nullptr;
    /// Whether the missile has been launched.
    bool launched = false;

private:
    HintMissile(MainScene* owner, int hintKind, const engine::Vec2& position, float speed)
        : scene(owner), kind(hintKind), missilePosition(position), missileSpeed(speed) {}
    bool initHint(float delay);
};
