// The pause overlay: the whole engine stops (drawing and input go on) under a layout with two
// buttons, continue and give up. The battle raises it through MainScene::pauseCallback (the pause
// button, Back or Escape, the application going to the background), never directly.
#pragma once

#include "scene/Layer.h"
#include "ui/Widget.h"

class MainScene;

class PauseLayer : public engine::Layer {
public:
    /// The overlay, added to `scene` at z-order 10004; pauses the engine.
    static PauseLayer* create(MainScene* scene);
    bool init() override;
    void buttonContinueCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonGiveupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Continue: the music and the engine go on and the overlay goes.
    void resumeBattle();
    /// Give up: the coins so far are saved and the level map replaces the battle.
    void giveUp();
    const char* className() const override { return "PauseLayer"; }

    MainScene* scene = nullptr;

protected:
    explicit PauseLayer(MainScene* battle) : scene(battle) {}
};
