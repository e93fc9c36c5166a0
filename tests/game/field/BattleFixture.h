// A running battle for the actor tests: the menu passes and the level's armatures registered,
// the battle scene entered and one frame run.
#pragma once

#include "game/GameHarness.h"

#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "app/SettingsKeys.h"
#include "battle/MainScene.h"

namespace gametest {

class BattleTest : public GameTest {
protected:
    /// A game that has been started once: the first-start settings are written.
    void SetUp() override {
        GameTest::SetUp();
        writeStartSettings(settings());
    }
    MainScene* battle(int level = 1, int character = 1) {
        registerMenuPasses();
        for (const LoadStep& loads : battleLoadingPass(level).steps) {
            for (const ArmatureLoad& armature : loads.armatures) LoadingScene::registerArmature(armature);
        }
        settings().setInt("selectPassIndex", level);
        settings().setInt("bearIndex", character);
        engine::Director::instance().runWithScene(MainScene::scene());
        // Play starts at once, as the end of the opening dialogue would start it; no script step
        // follows, so each test sees only what it makes.
        if (MainScene* scene = mainS.get()) scene->playWithoutScript();
        step(1);
        return mainS.get();
    }
    /// Whether `node` is a child of `parent`.
    static bool isChildOf(const engine::Node* node, const engine::Node* parent) {
        for (const engine::Node* child : parent->getChildren()) {
            if (child == node) return true;
        }
        return false;
    }
};

} // namespace gametest
