// The portal wall's gates.
#include "field/hazards/Portal.h"

#include "armature/ArmatureAnimation.h"
#include "base/Create.h"

using namespace engine;

Portal* Portal::create(const Vec2& position) {
    return initAndAutorelease(new Portal(position));
}

// One movement handler for the gate's life: it routes to the opening's or the closing's end, so
// no handler is replaced from inside itself.
bool Portal::init() {
    if (!Armature::init("ZQV_Effect_Portal_Armature")) return false;
    getAnimation()->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
        if (closing)
            animationEvent1(a, type, id);
        else
            animationEvent(a, type, id);
    });
    getAnimation()->playWithIndex(0);
    setPosition(position_);
    return true;
}

void Portal::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete && getAnimation()->getCurrentMovementIndex() == 0)
        getAnimation()->playWithIndex(1, -1, 1);
}

void Portal::animationEvent1(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
}

void Portal::dead() {
    closing = true;
    getAnimation()->playWithIndex(2);
}
