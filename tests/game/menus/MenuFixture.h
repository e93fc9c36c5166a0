// Menu tests: a game test that runs one menu scene and taps its widgets by name, the way a
// player (or a script's tap-widget) would.
#pragma once

#include "../GameHarness.h"
#include "automation/StateDump.h"
#include "menus/MenuLayout.h"
#include "ui/Widget.h"

#include <string>

namespace gametest {

class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerMenuPasses();
        registerGameScenes();
        settings().setBool("sound", true);
    }

    /// Today's daily reward already taken (the date fixed to that day), so the level map opens
    /// without its daily panel.
    static void dailyRewardTakenToday() {
        engine::GameClock::setFixedDate(2026, 3, 10);
        settings().setInt("year", 2026);
        settings().setInt("month", 3);
        settings().setInt("day", 10);
    }
    /// Runs `scene` and steps one frame so it has entered.
    static void run(engine::Scene* scene) {
        engine::Director::instance().runWithScene(scene);
        step(1);
    }
    /// The running scene's layer as a `T` (null while another one runs).
    template <class T> static T* layer() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    /// The widget `name` in the running scene.
    static engine::ui::Widget* widget(const std::string& name) {
        return MenuLayout::find(engine::Director::instance().getRunningScene(), name);
    }
    /// A touch that begins and ends on the centre of widget `name`; false when it is missing.
    static bool tap(const std::string& name) {
        engine::ui::Widget* target = widget(name);
        if (!target) return false;
        engine::Size size = target->getContentSize();
        engine::Vec2 centre = target->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::Director::instance().touchBegan(centre);
        step(1);
        engine::Director::instance().touchEnded(centre);
        step(1);
        return true;
    }
    /// Steps until no transition runs (at most `frames`).
    static void settle(int frames = 300) {
        for (int i = 0;
             i < frames && (engine::Director::instance().isInTransition() || engine::Director::instance().getNextScene()); ++i)
            step(1);
        step(1);
    }
    /// The running menu's fields in the state dump.
    static DumpValue menuDump() {
        DumpValue dump = StateDump::capture();
        const DumpValue* menu = dump.find("menu");
        return menu ? *menu : DumpValue();
    }
    int buttonSounds() const { return audio_->timesPlayed("sound/button.mp3"); }
};

} // namespace gametest
