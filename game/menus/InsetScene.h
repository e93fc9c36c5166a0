// The opening story: two comic-strip pages whose panels slide in one after another on a step
// clock; a touch brings the next step at once. After the last panel the level map follows.
#pragma once

#include "scene/LayerColor.h"

#include <array>

namespace engine {
class Layer;
class Scene;
class Sprite;
class Touch;
class Event;
} // namespace engine

class DumpValue;

class InsetScene : public engine::LayerColor {
public:
    /// One panel: its page (1 or 2), picture, where it starts and stops, and the frames until the
    /// next step.
    struct Panel {
        int page;
        const char* picture;
        engine::Vec2 start, end;
        int delayAfter;
    };
    static const std::array<Panel, 8> kPanels;
    /// Frames before the first step.
    static constexpr int kFirstDelay = 18;
    /// Seconds a panel takes to slide in.
    static constexpr float kSlideSeconds = 0.3f;

    static engine::Scene* scene();
    static InsetScene* create();
    bool init() override;
    const char* className() const override { return "InsetScene"; }

    /// The step clock (every frame).
    void playInset(float);
    /// Skips ahead: the next step runs on the next frame.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    int step() const { return step_; }
    int stepTimer() const { return timer_; }
    int stepDelay() const { return delay_; }
    engine::Sprite* panel(int index) const { return panels_[size_t(index)]; }
    engine::Layer* page(int number) const { return number == 1 ? page1_ : page2_; }

    void dumpFields(DumpValue& out) const;

private:
    InsetScene() = default;
    void runStep();

    engine::Layer* page1_ = nullptr;
    engine::Layer* page2_ = nullptr;
    std::array<engine::Sprite*, 8> panels_{};
    int step_ = 0;
    int timer_ = 0;
    int delay_ = kFirstDelay;
};
