// The shield bubble.
#include "player/Hudun.h"

#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Repeat.h"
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

void Hudun::wudi() {
    auto blink = Repeat::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)), 15);
    runAction(Sequence::create(blink, CallFunc::create([this] {
                                   if (!scene) return;
                                   if (scene->mainRole) scene->mainRole->invincible = false;
                                   scene->schedule(&MainScene::updateCollisionWithMainRole);
                               })));
}
