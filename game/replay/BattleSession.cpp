#include "replay/BattleSession.h"

#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "battle/MainScene.h"
#include "replay/BattleRecorder.h"
#include "replay/ReplayPlayer.h"

#include <string_view>

namespace {
int gPracticeStep = -1;
} // namespace

void BattleSession::requestPractice(int step) {
    gPracticeStep = step;
}

void BattleSession::battleStarting() {
    BattleRecorder::instance().battleStarting();
}

void BattleSession::battleCreated(MainScene& scene, long seed) {
    // The tutorial battle is a lesson: neither practised nor recorded.
    if (std::string_view(scene.className()) != "MainScene") return;
    const int step = gPracticeStep;
    gPracticeStep = -1;
    if (step >= 0) {
        if (!settingsSandboxed()) openSettingsSandbox();
        scene.startPractice(step);
    } else if (!ReplayPlayer::instance().active() && settingsSandboxed()) {
        closeSettingsSandbox(); // a whole battle saves as always
    }
    if (ReplayPlayer::instance().active())
        ReplayPlayer::instance().battleStarted(scene);
    else
        BattleRecorder::instance().battleStarted(scene, seed);
}

void BattleSession::sceneMade(SceneId id, int argument) {
    // On the way into a battle (character selection, its loading pass, the shop it pushes)
    // nothing ends.
    if (id == SceneId::Main || id == SceneId::Loading || id == SceneId::Guide || id == SceneId::SeclectBear ||
        (id == SceneId::Growup && argument == 1))
        return;
    gPracticeStep = -1;
    if (MainScene* scene = mainS.get(); scene && scene->practiceStep >= 0 && !ReplayPlayer::instance().active()) {
        recordPracticeResult(scene->passIndex, scene->practiceStep, scene->practiceResult());
    }
    BattleRecorder::instance().stop();
    ReplayPlayer::instance().stop();
    if (settingsSandboxed()) closeSettingsSandbox();
}
