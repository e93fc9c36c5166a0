// The level map: the six levels (the unlocked ones lit), a bobbing arrow over the chosen one,
// that level's background sliding in, the coins, and a chart of the upgrade levels the chosen
// level calls for against those owned (the missing ones blinking red). Leads to character
// selection (and from there into the battle), to the upgrade shop, and back to the title.
// On the first run the tutorial guides the player through it with speech pictures.
#pragma once

#include "menus/MenuLayout.h"
#include "scene/Layer.h"

#include <array>

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
class TextAtlas;
} // namespace ui
} // namespace engine

class DumpValue;

class SeclectPassScene : public engine::Layer {
public:
    static constexpr int kLevels = 6;
    static constexpr int kChartRows = 4;
    /// Tags of the on-screen background and of the spare one that slides in.
    static constexpr int kBgTag = 1000;
    static constexpr int kSpareBgTag = 1001;
    /// Where the backgrounds sit and where they slide from and to.
    static constexpr float kBgX = 240, kBgY = 616, kBgInX = 666, kBgOutX = -300;

    /// A scene holding a new level map.
    static engine::Scene* scene();
    static SeclectPassScene* create();
    bool init() override;
    void onExit() override;
    const char* className() const override { return "SeclectPassScene"; }

    void initBg();
    void initMoney();
    void recommendFire();

    void buttonPassCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonPlayCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonShengjiCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonPassGuideCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void onKeyReleased();
    /// Touch on or off for the six level buttons, the upgrade button and the play button.
    void setAllButtonEnable(bool enable);
    /// Grants daily reward rung `day` (1..7) and shows the coins again.
    void onGetPerAward(int day);

    int selectedLevel() const { return selectedLevel_; }
    int shownLevel() const { return shownLevel_; }
    int unlockedLevel() const { return unlockedLevel_; }
    bool tutorialDone() const { return tutorialDone_; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::ui::Widget* layout() const { return layout_; }
    /// The bar `bar` (1-based) of chart row `row` (0..3), or null.
    engine::ui::Widget* chartBar(int row, int bar) const;
    /// How many bars each row has (fire power 9, the others 5).
    static int barsInRow(int row) { return row == 0 ? 9 : 5; }

    /// The map's state for the state dump.
    void dumpFields(DumpValue& out) const;

private:
    SeclectPassScene() = default;
    engine::ui::Button* levelButton(int level) const;
    /// Where the arrow bobs over level `level`'s button (in this layer's space).
    engine::Vec2 arrowPlace(int level) const;
    void placeArrow(int level);
    void slideBackground(int level);
    /// Play and the shop: saves the chosen level, stops both buttons and goes on with `go`.
    void leaveWithLevel(void (*go)());
    void guideFirstVisit(float);
    void guideAfterBattle(float);
    void setSpeech(const char* frame);

    engine::ui::Widget* layout_ = nullptr;
    engine::ui::Button* buttonPlay_ = nullptr;
    engine::ui::Button* buttonShengji_ = nullptr;
    engine::ui::TextAtlas* labelMoney_ = nullptr;
    engine::ui::Widget* panel129_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    int selectedLevel_ = 1;
    int shownLevel_ = 1;
    int unlockedLevel_ = 1;
    bool tutorialDone_ = false;
    /// The recommended and owned levels of the chart rows, as last shown.
    std::array<int, kChartRows> recommended_{};
    std::array<int, kChartRows> owned_{};
};
