// The beam's emitter.
#include "player/LaserHead.h"

#include "actions/CallFunc.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "player/MainRoleBullet_laser.h"

using namespace engine;

LaserHead* LaserHead::create(MainScene* scene, Node* owner, const Vec2& position, bool permanent) {
    // The setup step here is initHead, not init, so it is passed in explicitly.
    return initAndAutorelease(new LaserHead(scene, owner, position, permanent), [](LaserHead* h) { return h->initHead(); });
}

bool LaserHead::initHead() {
    if (!initWithFile("mainRoleLaser_05.png")) return false;
    setPosition(position_);
    owner_->addChild(this);
    // The sequence calls fire only after the head has grown to scale 2, so the beam comes half a
    // second after the head appears on its owner.
    runAction(Sequence::create(ScaleTo::create(0.5f, 2.0f), CallFunc::create([this] { fire(); })));
    return true;
}

void LaserHead::fire() {
    removeFromParentAndCleanup(true);
    MainRoleBullet_laser::create(scene_, owner_, position_, permanent_);
}
