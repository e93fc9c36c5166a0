// The splash: two logo pictures fly in on white, bounce, and hand over to the first loading pass.
#pragma once

#include "scene/LayerColor.h"

namespace engine {
class Scene;
class Sprite;
}

class LogoScene : public engine::LayerColor {
public:
    /// A new scene holding one LogoScene.
    static engine::Scene* scene();
    static LogoScene* create();
    bool init() override;
    void onExit() override;
    const char* className() const override { return "LogoScene"; }

private:
    LogoScene() = default;
    void logo2Arrived();
    void logo1Arrived();

    engine::Sprite* logo1_ = nullptr;
    engine::Sprite* logo2_ = nullptr;
};
