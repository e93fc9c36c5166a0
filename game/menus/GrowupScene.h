// The upgrade shop: five attributes bought level by level at the prices of the growth table, with
// their bars, the recommendation chart of the chosen level, a description bubble per row and the
// coins. Opened from the level map and the battle's end overlays it returns to the level map;
// pushed over a running battle by its level-up button it pops back into that battle, handing it
// the coins left and the new fire power at once.
#pragma once

#include "base/WeakPtr.h"
#include "input/KeyCode.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <array>

class MainRole_Armature;
class MainScene;

namespace engine {
class Event;
class Scene;
namespace ui {
class Button;
class TextAtlas;
} // namespace ui
} // namespace engine

class GrowupScene : public engine::Layer {
public:
    static constexpr int kAttributes = 5;
    /// The highest level of each attribute (the settings keys' upper ends).
    static const std::array<int, kAttributes> maxLevel;
    /// Each attribute's row panel, its level's settings key and its price label, in attribute
    /// order: fire power, shield, rage, special kill, drop rate.
    static const std::array<const char*, kAttributes> panelString;
    static const std::array<const char*, kAttributes> buttonString;
    static const std::array<const char*, kAttributes> textString;

    /// A shop not tied to a battle (level map, end overlays): Back goes to the level map.
    static engine::Scene* scene();
    /// A shop for `battle`, which pushes it over itself: Back pops back into it.
    static engine::Scene* scene(MainScene* battle);

    bool init() override;
    void onExit() override;
    /// Reads the five levels, shows their bars and next prices, the chart and the coins.
    void initLevelAndMoney();
    /// Marks the bars between each attribute's level and the chosen level's recommendation.
    void recommendFire();
    void buttonGrowupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonPanelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonBackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void backCallBack();
    /// Touch on or off for "Button_back" and the five buy buttons.
    void setAllButtonEnable(bool enabled);

    /// The price of level `level` (1 up) of attribute `k` in the growth table (0 when missing).
    static int price(int k, int level);
    /// What the price label of attribute `k` shows now: the next level's price, or 0 at the top.
    int nextPrice(int k) const;
    /// The shop belongs to a battle that still exists.
    bool forBattle() const;

    const char* className() const override { return "GrowupScene"; }

    engine::ui::Widget* layout = nullptr;
    engine::WeakPtr<MainScene> battle;
    engine::WeakPtr<MainRole_Armature> player;
    /// The player's fire-power level when the battle opened the shop.
    int fireLevelAtOpening = 0;
    bool tutorialDone = false;
    int tutorialTouches = 0;
    int coins = 0;
    std::array<int, kAttributes> levels{};
    engine::ui::TextAtlas* labelMoney = nullptr;
    engine::ui::Button* buttonBack = nullptr;

private:
    explicit GrowupScene(MainScene* opener);
    engine::ui::Widget* panel(int k) const;
    engine::ui::Widget* bar(int k, int n) const;
    engine::ui::Button* buyButton(int k) const;
    engine::ui::TextAtlas* priceLabel(int k) const;
    /// The price label and the button's look for attribute `k` at its current level.
    void showPrice(int k);
    void showCoins();
    /// The tutorial's last step: saved as done, every button on, the hint hidden.
    void finishTutorial();
};
