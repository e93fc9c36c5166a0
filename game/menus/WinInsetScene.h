// The closing story after the last level: six panels slide in one after another, the last one
// bringing the two buttons back to the level map.
#pragma once

#include "menus/MenuLayout.h"
#include "scene/LayerColor.h"

#include <array>

namespace engine {
class Scene;
class Sprite;
} // namespace engine

class DumpValue;

class WinInsetScene : public engine::LayerColor {
public:
    /// One panel: picture, where it starts and stops, and the pause before the next one moves.
    struct Panel {
        const char* picture;
        engine::Vec2 start, end;
        float pauseAfter;
    };
    static const std::array<Panel, 6> kPanels;
    static constexpr float kSlideSeconds = 0.3f;
    /// Seconds before the first panel is made.
    static constexpr float kFirstDelay = 1.0f;

    static engine::Scene* scene();
    static WinInsetScene* create();
    bool init() override;
    const char* className() const override { return "WinInsetScene"; }

    /// Makes the panels and starts their chain (once, a second after the start).
    void addInset(float);
    /// Both buttons ("Button_ok", "Button_map"): back to the level map.
    void backCallback(engine::Ref* sender, MenuLayout::TouchType type);

    /// The panel `index` (0..5), null before addInset.
    engine::Sprite* panel(int index) const { return panels_[size_t(index)]; }
    /// How many panels have started their slide.
    int panelsStarted() const { return started_; }

    void dumpFields(DumpValue& out) const;

private:
    WinInsetScene() = default;
    void slideIn(int index);

    std::array<engine::Sprite*, 6> panels_{};
    int started_ = 0;
    bool leaving_ = false;
};
