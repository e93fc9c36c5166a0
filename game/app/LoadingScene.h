// The loading scene: registers ahead of time what the next scenes play, with moving dots, then
// leads on (four targets: after the splash, before the story or map, before the character
// selection, before every battle).
#pragma once

#include "scene/Layer.h"

namespace engine {
class Scene;
namespace ui {
class Widget;
}
}

struct FrameAnimationLoad;
struct ArmatureLoad;
struct LoadingPass;

class LoadingScene : public engine::Layer {
public:
    /// A new scene holding a LoadingScene for `target` (1-4).
    static engine::Scene* scene(int target);
    static LoadingScene* create(int target);
    bool init() override;
    void onExit() override;

    /// One step of the progress dots (every 0.1 s).
    void loading1(float dt);
    /// The 31-frame wait, then every synchronous load of the target (every frame until then).
    void startLoad(float dt);
    /// First-start settings.
    void initData();
    /// Preloads all music and effects.
    void initSound();
    /// The target's loads; ends by starting the asynchronous registration of its last armature.
    void initSource();
    /// Completion of the last armature: leaves the scene.
    void changeScene(float dt);

    int getLoadTarget() const { return loadTarget; }
    int getDotIndex() const { return dotIndex; }
    const char* className() const override { return "LoadingScene"; }

    /// Registers one frame animation in the animation cache (used by the strict content test too).
    static bool registerFrameAnimation(const FrameAnimationLoad& load);
    /// Registers an armature synchronously, once per sheet.
    static bool registerArmature(const ArmatureLoad& load);
    /// Registers every synchronous step of `pass` in order (and its last armature too, when
    /// `withLast`); false when anything failed to load (each failure is reported by its loader).
    static bool registerPass(const LoadingPass& pass, bool withLast);

private:
    explicit LoadingScene(int target) : loadTarget(target) {}

    int loadTarget;
    int dotIndex = 0;
    int waitFrames = 0;
    bool left_ = false;
    engine::ui::Widget* loadingLayout = nullptr;
};
