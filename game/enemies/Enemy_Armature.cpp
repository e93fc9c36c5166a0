// What every enemy shares with the scene: registration, the bounding box and the movement events.
#include "enemies/Enemy_Armature.h"

#include "actions/DelayTime.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "battle/MainScene.h"

using namespace engine;

// A failed armature returns before the enemy reaches the scene or enemyList, so there is nothing
// to undo.
bool Enemy_Armature::initEnemy(const std::string& armatureName) {
    if (!Armature::init(armatureName)) return false;
    animation = getAnimation();
    scene->addChild(this, 0);
    scene->enemyList.pushBack(this);
    setAnchorPoint({0.5f, 0});
    return true;
}

Rect Enemy_Armature::getMyBoundingBox() const {
    // With the anchor at the middle of the bottom edge, an enemy of 60 by 80 at (100, 400) gets a
    // box starting at (70, 400).
    return Rect(getPosition() - getAnchorPointInPoints(), getContentSize());
}

void Enemy_Armature::listenToMovements() {
    animation->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& id) { animationEvent(armature, type, id); });
}

void Enemy_Armature::playAttack() {
    animation->play("attack");
    listenToMovements();
}

// What a finished movement means depends on the state, not on its name. After an attack the
// handler is dropped, and the next playAttack routes it again.
void Enemy_Armature::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::Complete) return;
    if (state == ENEMY_ATTACK) {
        animation->play("run");
        animation->setMovementEventCallFunc(nullptr);
    } else if (state == ENEMY_DEAD) {
        runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    }
}
