// The warning banner.
#include "enemies/projectiles/Warning.h"

#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "ui/Button.h"

using namespace engine;

namespace {
// Shows a warning banner that holds the battle while its animation loops. initWarning stops the
// player's attack, disables the controls and sets battlePhase to kWarningPhase. animationEvent
// counts the finished loops, and after the last one resets the phase, calls the level script and
// removes the banner.
constexpr int kWarningPhase = 5;
constexpr int kBannerZ = 10000;
} // namespace

Warning* Warning::create(MainScene* scene) {
    return initAndAutorelease(new Warning(scene), [](Warning* w) { return w->initWarning(); });
}

Warning* Warning::create(MainScene* scene, bool) {
    return create(scene);
}

bool Warning::initWarning() {
    // Tested before anything in the battle is changed, so a failed banner leaves the phase and the
    // controls alone.
    if (!scene || !Armature::init("ZQV_Effect_WaringArmature")) return false;
    if (scene->soundOn) AudioEngine::shared().playEffect("sound/warning.mp3");
    if (scene->mainRole) scene->mainRole->attackEnabled = false;
    scene->battlePhase = kWarningPhase;
    getAnimation()->playWithIndex(0);
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    setPosition(240, 500);
    scene->addChild(this, kBannerZ);
    scene->stopMainRoleAttack();
    if (scene->buttonDazhao) scene->buttonDazhao->setTouchEnabled(false);
    scene->setAllEnable(false);
    loopCount = 0;
    return true;
}

void Warning::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::LoopComplete) return;
    // With kLoops at 6, the first five loop ends return here with counts 1 to 5 and the sixth goes
    // on.
    if (++loopCount < kLoops) return;
    // The phase is reset before addEnemy, so a phase set during that call is not overwritten.
    // Removal comes last because it may free the banner.
    scene->battlePhase = 0;
    scene->addEnemy(0);
    removeFromParentAndCleanup(true);
}
