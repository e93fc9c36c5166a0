// The prop carriers' path, props and throw.
#include "field/pickups/PropCarrier.h"

#include "actions/CallFunc.h"
#include "actions/JumpTo.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "battle/MainScene.h"

using namespace engine;

Monkey* Monkey::create(MainScene* scene, bool carriesProps) {
    // The row index ties the class to its table entry, so reordering kPropCarrierKinds would swap
    // the carriers.
    return initAndAutorelease(new Monkey(kPropCarrierKinds[0], scene, carriesProps));
}

maotouying* maotouying::create(MainScene* scene, bool carriesProps) {
    return initAndAutorelease(new maotouying(kPropCarrierKinds[1], scene, carriesProps));
}

bool PropCarrier::init() {
    if (!Armature::init(kind_->armature)) return false;
    setPosition(kind_->start);
    getAnimation()->playWithIndex(carriesProps ? kind_->carryingMovement : kind_->emptyMovement);
    FiniteTimeAction* path = kind_->jumpHeight > 0
                                 ? static_cast<FiniteTimeAction*>(JumpTo::create(kPathSeconds, kPathEnd, kind_->jumpHeight, 1))
                                 : MoveTo::create(kPathSeconds, kPathEnd);
    runAction(Sequence::create(path, CallFunc::create([this] { removeSelf(); })));
    if (carriesProps) {
        schedule(&PropCarrier::throwProp);
        for (int n = 0; n < scene->carriedPropCount; ++n) {
            Prop* prop = Prop::create(scene, scene->carriedPropTypes[size_t(n)]);
            // An unknown kind yields null and is skipped, so a carrier may hold fewer props than
            // the scene's count.
            if (!prop) continue;
            prop->setScale(0.7f);
            // All props sit on the same spot of the carrier's back. The 0.7 scale stays after the
            // throw, as runA does not reset it.
            prop->setPosition(-15, 0);
            addChild(prop, 1);
            props.pushBack(prop);
        }
    }
    // Without a carrier layer the owl goes straight into the scene, still at z-order 0, since the
    // z-order depends on its row alone.
    Node* parent = kind_->inCarrierLayer && scene->carrierLayer ? static_cast<Node*>(scene->carrierLayer) : scene;
    parent->addChild(this, kind_->inCarrierLayer ? 0 : 3000);
    return true;
}

void PropCarrier::throwProp(float) {
    // The path runs from x 480 to 0 in 1.5 s, so the monkey passes 380 after about 0.31 s and the
    // owl passes 240 after 0.75 s.
    if (getPositionX() >= kind_->throwX) return;
    if (kind_->throwMovement >= 0) getAnimation()->playWithIndex(kind_->throwMovement);
    unschedule(&PropCarrier::throwProp);
    thrown = true;
    // The place on screen is worked out while the prop still has its parent, because runA detaches
    // it.
    for (Prop* prop : props.snapshot()) prop->runA(prop->getParent()->convertToWorldSpace(prop->getPosition()));
    // With this list empty, removeSelf finds nothing to erase, and the thrown props stay in the
    // scene's propList for the magnet.
    props.clear();
}

// Props still on its back leave with it; they also leave the magnet's list, which would otherwise
// keep them for the rest of the battle.
void PropCarrier::removeSelf() {
    for (Prop* prop : props) scene->propList.eraseObject(prop);
    props.clear();
    removeFromParentAndCleanup(true);
}
