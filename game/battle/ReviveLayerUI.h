// The revive offer after the last life: a five-second countdown with one button. Taking the
// offer brings the character back with three lives; letting it run out ends the battle with the
// lose overlay and one saved life.
#pragma once

#include "scene/Layer.h"
#include "ui/Widget.h"

class MainScene;

namespace engine {
class Sprite;
}

class ReviveLayerUI : public engine::Layer {
public:
    /// The offer, added to `scene` at z-order 10004 (the character hides it until needed).
    static ReviveLayerUI* create(MainScene* scene);
    bool init() override;
    /// Shows the offer and starts the countdown.
    void runMyAction();
    /// One second of the countdown; the sixth ends the battle.
    void tick();
    void buttonGetCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Takes the offer: the battle resumes and the character respawns.
    void getCallback();
    const char* className() const override { return "ReviveLayerUI"; }

    MainScene* scene = nullptr;
    int reviveCount = 5;
    engine::Sprite* countdownSprite = nullptr;

protected:
    explicit ReviveLayerUI(MainScene* battle) : scene(battle) {}
};
