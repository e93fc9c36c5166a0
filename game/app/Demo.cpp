/*
 * Runs an unattended battle from a per-frame hook on the director. start() installs the hook;
 * onFrame() then waits for the title, switches once to the loading pass before the battle, and
 * lets the autoplayer act while the battle scene runs. Progress lines and screenshots are timed by
 * the director's frame count, not by a clock. The frame limit is only stored for the caller to
 * read; onFrame() does not check it.
 */
#include "app/Demo.h"

#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/SettingsKeys.h"
#include "automation/StateDump.h"
#include "base/FrameClock.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "platform/AppRunner.h"
#include "platform/Backend.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

#include <cstdio>
#include <sys/stat.h>

using engine::Director;
using engine::FrameClock;

Demo::Demo(int level, int character, std::string shotDir, uint64_t frames)
    : level_(level), character_(character), shotDir_(std::move(shotDir)), frames_(frames) {}

void Demo::start() {
    if (!shotDir_.empty()) {
        // The result is ignored, so an existing directory is fine; only the last path component is
        // created, so its parent must exist.
        mkdir(shotDir_.c_str(), 0755);
        std::printf("demo: screenshots go to %s\n", shotDir_.c_str());
    }
    // The hook captures this, so the Demo must stay alive as long as the director can call it.
    Director::instance().setFrameHook([this] { onFrame(); });
}

void Demo::onFrame() {
    Director& director = Director::instance();
    uint64_t frame = director.getFrameCount();
    std::string scene = StateDump::sceneName(director.getRunningScene());
    // The demo skips the menus: from the title straight into the chosen battle, set up as the
    // level map and character selection would set it.
    if (scene == "FirstScene" && !battleAsked_ && !director.isInTransition()) {
        // Set before the switch so that further frames on the title cannot ask for a second
        // battle.
        battleAsked_ = true;
        // This runs writeStartSettings(), so it must come before the stock and fire level are set
        // below.
        prepareBattle(level_, character_);
        // Something in stock for the buttons, and a fuller fire pattern than a first start's.
        setSetting(IntSetting::daZhaoNum, 3);
        setSetting(IntSetting::hudunNum, 3);
        setSetting(IntSetting::weiliLevel, 5);
        director.replaceScene(LoadingScene::scene(4));
    }
    if (scene == "MainScene" && mainS) player_.onFrame(*mainS.get());
    if (frame > 0 && frame % FrameClock::kFramesPerSecond == 0) {
        // In a battle the count comes from the battle itself, elsewhere from the saved setting.
        int coins = scene == "MainScene" && mainS ? mainS->money : getSetting(IntSetting::money);
        std::printf("demo: second %3llu  frame %6llu  scene %-18s coins %s",
                    (unsigned long long)(frame / FrameClock::kFramesPerSecond), (unsigned long long)frame, scene.c_str(),
                    coinText(coins).c_str());
        if (scene == "MainScene" && mainS && mainS->mainRole) {
            // Rage is inferred from a fire period shorter than the saved one.
            std::printf("  lives %d  fire level %d%s  bombs %d%s  shields %d%s", mainS->mainRole->lives,
                        mainS->mainRole->fireLevel(),
                        mainS->mainRole->firePeriod < mainS->mainRole->savedFirePeriod ? " (rage)" : "",
                        getSetting(IntSetting::daZhaoNum), mainS->bombActive ? " (bomb)" : "", getSetting(IntSetting::hudunNum),
                        mainS->mainRole->hasShield ? " (shield on)" : "");
            std::printf("  aim %s%s", player_.aimKind().c_str(), player_.dodging() ? " (dodging)" : "");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (!shotDir_.empty() && frame > 0 && frame % 300 == 0) {
        char path[512];
        // Frame 600 gives frame-000600.png; a path too long for the buffer is cut off, not
        // overrun.
        std::snprintf(path, sizeof path, "%s/frame-%06llu.png", shotDir_.c_str(), (unsigned long long)frame);
        if (engine::Backend* backend = engine::AppRunner::backend(); backend && backend->saveScreenshot(path)) ++shots_;
    }
}
