// The title's help/about panel: a picture and a close button over the dimmed title.
#pragma once

#include "menus/MenuLayout.h"
#include "scene/Layer.h"

class FirstScene;

class AboutLayer : public engine::Layer {
public:
    /// Where the close button sits.
    static constexpr float kCloseX = 446, kCloseY = 516;

    explicit AboutLayer(FirstScene* title) : title_(title) {}
    static AboutLayer* create(FirstScene* title);
    bool init() override;
    const char* className() const override { return "AboutLayer"; }

    /// The close button ("Button_aboutBack"): removes this layer and hides the title's help panel.
    void menuBackCallback(engine::Ref* sender, MenuLayout::TouchType type);

private:
    /// The title this panel is shown on (its parent, so it outlives the panel).
    FirstScene* title_;
};
