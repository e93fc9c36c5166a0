// The rise stopper.
#include "battle/ReviveLayer.h"

#include "base/Create.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "player/MainRole_Armature.h"

using namespace engine;

ReviveLayer* ReviveLayer::create(MainScene* scene) {
    return initAndAutorelease(new ReviveLayer(scene));
}

bool ReviveLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    // Tied to this node, so the listener goes when the overlay does.
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    scene->addChild(this, 10003);
    return true;
}

bool ReviveLayer::onTouchBegan(Touch*, Event*) {
    // Done before the removal, which may destroy this layer and with it the `scene` member;
    // nothing after the removal reads a member.
    if (scene->mainRole) scene->mainRole->unschedule(&MainRole_Armature::move);
    removeFromParentAndCleanup(true);
    // False leaves the touch unclaimed, so no move or end of it reaches this listener.
    return false;
}
