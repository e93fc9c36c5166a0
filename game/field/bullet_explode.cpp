// The small hit spark.
#include "field/bullet_explode.h"

#include "base/Create.h"

using namespace engine;

// Plays one pass of a spark armature at a given point and removes itself when the pass completes.
// The creator has to add it to a parent.
bullet_explode* bullet_explode::create(const Vec2& position) {
    return initAndAutorelease(new bullet_explode(position), [](bullet_explode* e) { return e->_init(e->position_); });
}

bool bullet_explode::_init(const Vec2& position) {
    if (!Armature::init("ZQV_bullet1Explode_AnimalArmature")) return false;
    // The callback captures this without a reference of its own; it belongs to the armature's own
    // animation.
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    getAnimation()->playWithIndex(0);
    setPosition(position);
    return true;
}

void bullet_explode::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
}
