/*
 * Maps scene ids to factories and chooses the scene a development start opens with. Each factory
 * takes one int, which only the loading and upgrade scenes use. Starts that skip the menus go
 * through preloadMenuPasses(), directly or by way of prepareBattle(), so that the settings and
 * menu resources are in place first. firstSceneFor() tests layout, then level, then scene name,
 * and the first one given decides.
 */
#include "app/GameScenes.h"

#include "app/GameFlags.h"
#include "app/Global.h"
#include "app/LoadingScene.h"
#include "app/LogoScene.h"
#include "app/ResourceLists.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/ArmatureDataManager.h"
#include "autoplay/AutoplaySession.h"
#include "base/Log.h"
#include "battle/BattleEndDump.h"
#include "battle/BattleOverlaySource.h"
#include "battle/GuideDump.h"
#include "battle/GuideScene.h"
#include "battle/MainScene.h"
#include "battle/ScriptDump.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "enemies/EnemyDump.h"
#include "enemies/bosses/BossDump.h"
#include "menus/FirstScene.h"
#include "menus/InsetScene.h"
#include "menus/MenuDump.h"
#include "menus/PintuScene.h"
#include "menus/SeclectPassScene.h"
#include "menus/WinInsetScene.h"
#include "field/FieldDump.h"
#include "field/coinstage/CoinStageDump.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "menus/GrowupDump.h"
#include "menus/GrowupScene.h"
#include "menus/SeclectBearDump.h"
#include "menus/SeclectBearScene.h"
#include "menus/TutorialDump.h"
#include "platform/RunOptions.h"
#include "replay/BattleSession.h"
#include "replay/ReplayDump.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "ui/LayoutReader.h"

void registerGameScenes() {
    SceneFlow::registerScene(SceneId::Logo, [](int) { return LogoScene::scene(); });
    SceneFlow::registerScene(SceneId::Loading, [](int target) { return LoadingScene::scene(target); });
    SceneFlow::registerScene(SceneId::Main, [](int) { return MainScene::scene(); });
    SceneFlow::registerScene(SceneId::Guide, [](int) { return GuideScene::scene(); });
    SceneFlow::registerScene(SceneId::SeclectBear, [](int) { return SeclectBearScene::scene(); });
    SceneFlow::registerScene(SceneId::Pintu, [](int) { return PintuScene::scene(); });
    // An argument of 1 hands the current battle to the upgrade scene, and other values pass null.
    // mainS is read when the factory runs, not at registration, so it refers to the battle of that
    // moment.
    SceneFlow::registerScene(SceneId::Growup,
                             [](int forBattle) { return GrowupScene::scene(forBattle == 1 ? mainS.get() : nullptr); });
    EnemyDump::install();
    BossDump::install();
    SceneFlow::registerScene(SceneId::First, [](int) { return FirstScene::scene(); });
    SceneFlow::registerScene(SceneId::SeclectPass, [](int) { return SeclectPassScene::scene(); });
    SceneFlow::registerScene(SceneId::Inset, [](int) { return InsetScene::scene(); });
    SceneFlow::registerScene(SceneId::WinInset, [](int) { return WinInsetScene::scene(); });
    MenuDump::install();
    FieldDump::install();
    CoinStageDump::install();
    AutoplaySession::installDump();
    BattleEndDump::install();
    ScriptDump::install();
    ReplayDump::install();
    GrowupDump::install();
    SeclectBearDump::install();
    BattleOverlaySource::install();
    GuideDump::install();
    TutorialDump::install();
}

void preloadMenuPasses() {
    writeStartSettings(engine::SettingsStore::shared());
    for (int target = 1; target <= 3; ++target) LoadingScene::registerPass(loadingPass(target), true);
    // Matches the three passes just registered, as if each loading scene had been played through.
    Global::instance()->loadCount = 3;
}

void prepareBattle(int level, int character) {
    preloadMenuPasses();
    // The choices are saved after preloadMenuPasses() so that writing the start settings cannot
    // replace them.
    setSetting(IntSetting::selectPassIndex, level);
    setSetting(IntSetting::bearIndex, character);
    SceneFlow::setTutorialSkipped(true);
}

engine::Scene* firstSceneFor(const engine::RunOptions& options) {
    if (!options.layout.empty()) {
        // The sheets first, so widgets showing sheet frames find them.
        preloadMenuPasses();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({40, 44, 52, 255}));
        // When no widget comes back, the scene is still returned and shows just the plain
        // background.
        if (engine::ui::Widget* root = engine::ui::LayoutReader::shared().widgetFromFile(options.layout)) scene->addChild(root);
        return scene;
    }
    if (options.level > 0) {
        prepareBattle(options.level, options.character);
        // Practice (main has refused a step beyond the level's script).
        if (options.step >= 0 || options.practiceBoss)
            BattleSession::requestPractice(options.practiceBoss ? MainScene::bossStepOf(options.level) : options.step);
        if (!options.spawn.empty() || options.boss != 0 || options.coinStage) {
            // The battle the loading pass leads to (the first one only) starts with one enemy of
            // that class, with the boss's fight, or with a coin-bonus stage.
            bool coin = options.coinStage;
            // This replaces the plain battle factory from registerGameScenes(), so it must run
            // after it. The options are captured by value because the factory runs later, when the
            // loading pass makes the battle; mutable lets it change those copies.
            SceneFlow::registerScene(SceneId::Main, [spawn = options.spawn, boss = options.boss, coin](int) mutable {
                // The scene has to be made first, because its initialisation is what sets mainS
                // for the calls below.
                engine::Scene* scene = MainScene::scene();
                if (mainS && !spawn.empty()) mainS->spawnEnemy(spawn);
                if (mainS && boss != 0) mainS->startBossFight(boss);
                if (mainS && coin) EnterMoneyBg::create(mainS.get(), 0, false);
                // Resetting the captured copies makes the extras one-shot: the factory stays
                // registered, but its next call finds an empty class name, boss 0 and no coin
                // stage, and so returns an ordinary battle.
                spawn.clear();
                boss = 0;
                coin = false;
                return scene;
            });
        }
        // Pass 4 is the one before a battle; it reaches the battle through the registration above,
        // so the extras are not applied until then.
        return LoadingScene::scene(4);
    }
    if (!options.scene.empty()) {
        SceneId id;
        // The name is resolved before anything is preloaded, so an unknown one changes no
        // settings.
        if (!SceneFlow::fromName(options.scene, id)) {
            engine::logError("--scene " + options.scene + ": no such scene; starting with the splash");
            return nullptr;
        }
        preloadMenuPasses();
        // The loading scene needs a real pass to show, so it gets 1. The others get 0, which for
        // the upgrade scene means it opens without a battle.
        return SceneFlow::make(id, id == SceneId::Loading ? 1 : 0);
    }
    return nullptr;
}
