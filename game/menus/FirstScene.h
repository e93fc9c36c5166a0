// The title: an animated title picture, start, the story button that replays the opening story,
// the sound switch, the help/about panel and the exit confirmation (the Back key).
#pragma once

#include "menus/MenuLayout.h"
#include "scene/Layer.h"

namespace engine {
class Armature;
class Scene;
} // namespace engine

class DumpValue;

class FirstScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static FirstScene* create();
    /// The title is the running scene and no transition is under way.
    static bool isSettled();
    bool init() override;
    void onExit() override;
    const char* className() const override { return "FirstScene"; }

    void buttonPlayCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonInsetCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonSoundCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonAboutCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonYCallback(engine::Ref* sender, MenuLayout::TouchType type);
    void buttonNCallback(engine::Ref* sender, MenuLayout::TouchType type);
    /// The Back key: the exit confirmation.
    void onKeyReleased();
    /// Timers: the two title armatures replay their movements (every 3 s and every 5 s).
    void playAnimation1(float);
    void playAnimation2(float);

    engine::ui::Widget* helpPanel() const { return panelHelp_; }
    engine::ui::Widget* exitPanel() const { return panelGameExit_; }

    /// The title's state for the state dump.
    void dumpFields(DumpValue& out) const;

private:
    FirstScene() = default;
    void showSoundPicture(bool on);

    engine::ui::Widget* layout_ = nullptr;
    engine::ui::Button* buttonStart_ = nullptr;
    engine::ui::Button* buttonSound_ = nullptr;
    engine::ui::Widget* panelHelp_ = nullptr;
    engine::ui::Widget* panelGameExit_ = nullptr;
    engine::Armature* armature1_ = nullptr;
    engine::Armature* armature2_ = nullptr;
};
