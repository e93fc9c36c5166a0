// The versus banner that announces a boss: a dark veil over the battle with the level's banner
// movement in the middle. When the movement is over the banner shakes, and 4 s later the fight
// starts: the scene's phase clears, the boss attacks, the character fires again and the HUD's
// buttons take touches again.
#pragma once

#include "armature/MovementEventType.h"
#include "scene/LayerColor.h"

#include <string>

namespace engine {
class Armature;
}
class MainScene;

class BossVsLayer : public engine::LayerColor {
public:
    /// Puts the banner on `scene` (z 10003) and takes the bomb and rage buttons' touch away.
    static BossVsLayer* create(MainScene* scene);
    bool init() override;
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    /// The banner is over: the boss starts and the banner goes.
    void finish();
    const char* className() const override { return "BossVsLayer"; }

    MainScene* scene = nullptr;
    engine::Armature* banner = nullptr;
    /// Set once the banner's movement has completed.
    bool shown = false;

private:
    explicit BossVsLayer(MainScene* owner) : scene(owner) {}
};
