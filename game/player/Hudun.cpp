// The shield bubble.
#include "player/Hudun.h"

#include "actions/CallFunc.h"
#include "actions/Sequence.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

using namespace engine;

Hudun* Hudun::create(MainScene* scene) {
    return initAndAutorelease(new Hudun(scene));
}

bool Hudun::init() {
    if (!Armature::init("ZQV_Effect_hudun_Armature")) return false;
    getAnimation()->playWithIndex(0);
    return true;
}

// Only ends the protection: the invincible flag is not set here, so the caller must have set it.
// The callback is the last step of an action on this bubble, so the bubble has to keep running
// until the blinking is over.
void Hudun::wudi() {
    runAction(Sequence::create(MainRole_Armature::blinkAction(), CallFunc::create([this] {
                                   if (!scene) return;
                                   if (scene->mainRole) scene->mainRole->invincible = false;
                                   // Does not depend on mainRole: the collision check is scheduled
                                   // even when there is no character.
                                   scene->schedule(&MainScene::updateCollisionWithMainRole);
                               })));
}
