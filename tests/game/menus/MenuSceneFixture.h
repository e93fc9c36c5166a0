// A started game for the menu tests: the first-start settings, the scene map and the menus'
// resources registered, the tutorial done unless a test says otherwise; a menu layer run as the
// only scene, and taps on widgets as a finger makes them.
#pragma once

#include "game/field/BattleFixture.h"

#include "ui/Widget.h"

namespace gametest {

class MenuSceneTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        registerGameScenes();
        registerMenuPasses();
        settings().setBool("isGuide", true);
    }
    /// Runs `scene` and steps one frame; its layer as a `T`, or null.
    template <class T> static T* run(engine::Scene* scene) {
        engine::Director::instance().runWithScene(scene);
        step(1);
        return running<T>();
    }
    template <class T> static T* running() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
    /// A touch that begins and ends on the middle of the widget `name` under `root`, then a frame.
    static void tap(engine::Node* root, const std::string& name) {
        engine::ui::Widget* widget = engine::ui::seekWidgetByName(root, name);
        ASSERT_NE(widget, nullptr) << name;
        engine::Size size = widget->getContentSize();
        engine::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::Director& director = engine::Director::instance();
        director.touchBegan(centre);
        director.touchEnded(centre);
        step(1);
    }
};

} // namespace gametest
