// The pickup sparkle.
#include "field/GemExplode.h"

#include "base/Create.h"
#include "battle/MainScene.h"

using namespace engine;

// Plays one pass of an armature at a given point of the battle and then takes itself away: init
// adds the node to the scene itself, and the armature's movement callback removes it on Complete,
// so callers need not keep the returned pointer.
GemExplode* GemExplode::create(MainScene* scene, const Vec2& position) {
    return initAndAutorelease(new GemExplode(scene, position));
}

bool GemExplode::init() {
    if (!Armature::init("ZQV_Effect_gemExplode_Armature")) return false;
    getAnimation()->playWithIndex(0);
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    setPosition(position_);
    scene->addChild(this, 10000);
    return true;
}

void GemExplode::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
}
