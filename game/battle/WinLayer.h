// The win overlay of levels 1 to 5: a turning glow, the stamp that lands and shakes the overlay,
// the coins of the battle counting up, and two buttons, back to the level map and to the
// upgrades (which pulses). It saves the battle as it comes up (recordGame).
//
// The level script does not create it directly: MainScene::levelWon does, once.
#pragma once

#include "scene/LayerColor.h"
#include "ui/Widget.h"

class MainScene;

namespace engine {
class Sprite;
namespace ui {
class ImageView;
class TextAtlas;
} // namespace ui
} // namespace engine

class WinLayer : public engine::LayerColor {
public:
    /// The overlay, added to `scene` at z-order 10001; saves the battle.
    static WinLayer* create(MainScene* scene);
    bool init() override;
    /// Saves the won battle: the coins, and the next level unlocked and selected when this level
    /// was the highest unlocked one (never past level 6).
    void recordGame();
    /// One frame of the coin count-up.
    void addLabelAtlas(float dt);
    void buttonAgainCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonGrowupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    const char* className() const override { return "WinLayer"; }

    MainScene* scene = nullptr;
    engine::ui::ImageView* glowImage = nullptr;
    engine::ui::TextAtlas* coinLabel = nullptr;
    engine::Sprite* stamp = nullptr;
    int coinTarget = 0;
    int coinShown = 0;
    int coinStep = 1;

protected:
    explicit WinLayer(MainScene* battle) : scene(battle) {}
};
