// The last life's death effect.
#include "player/mainRoleDead.h"

#include "actions/MoveBy.h"
#include "actions/RemoveSelf.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

using namespace engine;

mainRoleDead* mainRoleDead::create(MainScene* scene) {
    return initAndAutorelease(new mainRoleDead(scene));
}

// The effect adds itself to the scene, so the caller need not. If the armature cannot be loaded it
// returns before that, and the scene stays untouched.
bool mainRoleDead::init() {
    if (!Armature::init("ZQV_Effect_Armature1")) return false;
    animation = getAnimation();
    animation->playWithIndex(2);
    if (scene_->mainRole) setPosition(scene_->mainRole->getPosition());
    scene_->addChild(this, 8001);
    // Rise and growth run side by side; the removal has to follow them in the sequence, or nothing
    // would be seen.
    runAction(Sequence::create(Spawn::create(MoveBy::create(1, {0, 100}), ScaleTo::create(1, 2.0f)), RemoveSelf::create()));
    return true;
}
