// The boss missile's burst.
#include "field/missiel_explode.h"

#include "base/Create.h"
#include "battle/MainScene.h"

using namespace engine;

missiel_explode* missiel_explode::create(MainScene* scene, const Vec2& position) {
    return initAndAutorelease(new missiel_explode(scene, position));
}

bool missiel_explode::init() {
    if (!Armature::init("ZQV_bullet1Explode_AnimalArmature")) return false;
    setScale(0.6f);
    setScale(3.0f);
    // The handler is in place before the movement starts, so its completion cannot be missed; that
    // event is what removes the burst.
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    getAnimation()->playWithIndex(0);
    setPosition(position_);
    // The box depends on scale and position, so both must be set before this line. It is taken
    // once and tested once, on the next line; a character who walks into the burst later is not
    // tested again here.
    hitBox = getBoundingBox();
    scene->missileCollisionWithMainRole(hitBox);
    scene->addChild(this, 10);
    return true;
}

void missiel_explode::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
}
