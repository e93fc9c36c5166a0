// The versus banner.
#include "enemies/bosses/BossVsLayer.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "field/Shake.h"
#include "ui/Button.h"

using namespace engine;

BossVsLayer* BossVsLayer::create(MainScene* scene) {
    return initAndAutorelease(new BossVsLayer(scene));
}

bool BossVsLayer::init() {
    if (!initWithColor(Color4B(0, 0, 0, 100))) return false;
    banner = Armature::create("ZQV_Effect_BossVS_Armature");
    if (banner) {
        // Levels count from 1 and movements from 0, so level 3 plays movement 2.
        banner->getAnimation()->playWithIndex(scene->passIndex - 1);
        banner->setPosition(240, 400);
        addChild(banner, 1);
        banner->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& id) { animationEvent(armature, type, id); });
    }
    // The layer adds itself to the scene, so the caller of create must not add it again.
    scene->addChild(this, 10003);
    // finish gives the touch back through setAllEnable.
    if (scene->buttonDazhao) scene->buttonDazhao->setTouchEnabled(false);
    if (scene->buttonJiaqiang) scene->buttonJiaqiang->setTouchEnabled(false);
    // Without its banner movement the fight still starts, after the same wait.
    if (!banner) runAction(Sequence::create(DelayTime::create(4), CallFunc::create([this] { finish(); })));
    return true;
}

void BossVsLayer::animationEvent(Armature*, MovementEventType type, const std::string&) {
    // Only the first completion counts; a second would queue another finish and start the boss
    // twice.
    if (type != MovementEventType::Complete || shown) return;
    shown = true;
    banner->getAnimation()->setMovementEventCallFunc(nullptr);
    banner->runAction(Shake::create(0.5f, 5, false));
    // The wait runs on the layer alongside the banner's half-second shake, so the 4 s count from
    // the end of the movement.
    runAction(Sequence::create(DelayTime::create(4), CallFunc::create([this] { finish(); })));
}

void BossVsLayer::finish() {
    scene->battlePhase = 0;
    scene->bossStartAttack();
    scene->restartMainRoleAttack();
    scene->setAllEnable(true);
    // Removal comes last because it may free this layer, and the lines above still read `scene`
    // from it.
    removeFromParentAndCleanup(true);
}
