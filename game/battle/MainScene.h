// The battle: one layer that owns the scrolling background, the player character, every list of
// actors, the HUD and the level script.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Scene;
}

class MainScene : public engine::Layer {
public:
    /// A new scene holding one MainScene.
    static engine::Scene* scene();
    static MainScene* create();
    bool init() override;
    void onExit() override;

    /// Raises the pause overlay (once), pausing the music and stopping the effects.
    virtual void pauseCallback();

    const char* className() const override { return "MainScene"; }

protected:
    MainScene() = default;
};
