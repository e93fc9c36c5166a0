// The lose overlay: the battle is over; one button goes back to the level map, the other (which
// pulses) to the upgrades.
#pragma once

#include "scene/LayerColor.h"
#include "ui/Widget.h"

class MainScene;

class LoseLayer : public engine::LayerColor {
public:
    /// The overlay, added to `scene` at z-order 10001; saves the battle's coins.
    static LoseLayer* create(MainScene* scene);
    bool init() override;
    void buttonRestartCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonGrowupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    const char* className() const override { return "LoseLayer"; }

    MainScene* scene = nullptr;

protected:
    explicit LoseLayer(MainScene* battle) : scene(battle) {}
};
