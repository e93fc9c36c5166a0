// Airdrops.
#include "field/hazards/Airdrop.h"

#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

using namespace engine;

// Drops an explosion on a fixed point after a delay and hurts the character while its blast is
// open. init adds the node hidden, and addThis shows it and starts the armature. Frame events in
// the armature then open and close the collision window, and the end of the movement takes the
// airdrop out of the scene's list and off the scene.
Airdrop* Airdrop::create(MainScene* scene, const Vec2& point, float delay) {
    return initAndAutorelease(new Airdrop(scene, point, delay));
}

bool Airdrop::init() {
    if (!Armature::init("ZQV_Effect_Airdrop_Armature")) return false;
    // A drop lower on the screen gets a higher order and so is drawn in front: y 300 gives 500, y
    // 500 gives 300.
    scene->addChild(this, int(800 - dropPoint.y));
    setVisible(false);
    scheduleOnce(&Airdrop::addThis, delay);
    return true;
}

void Airdrop::addThis(float) {
    setVisible(true);
    dropping = true;
    // Listed only from here on, so a drop that is still waiting out its delay is not in
    // airdropList.
    scene->airdropList.pushBack(this);
    getAnimation()->playWithIndex(0);
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    getAnimation()->setFrameEventCallFunc(
        [this](Bone* bone, const std::string& name, int origin, int current) { onFrameEvent(bone, name, origin, current); });
    setPosition(dropPoint);
}

void Airdrop::onFrameEvent(Bone*, const std::string& eventName, int, int) {
    if (eventName == "collision1") {
        if (scene->soundOn) AudioEngine::shared().playEffect("sound/airDrop_explode.mp3");
        windowOpen = true;
        // From the blast on the drop scrolls with the background. This goes on after "collision2",
        // which ends only the hit test.
        schedule(&Airdrop::move);
        schedule(&Airdrop::updateCollision);
    } else if (eventName == "collision2") {
        windowOpen = false;
        unschedule(&Airdrop::updateCollision);
    }
}

void Airdrop::move(float) {
    setPositionY(getPositionY() - float(scene->scrollSpeed));
}

void Airdrop::updateCollision(float) {
    MainRole_Armature* role = scene->mainRole;
    if (!role || role->invincible) return;
    const Rect blast = getMyBoundingBox();
    // The character's rectangles are in its own space, so they are brought into its parent's
    // space, where the blast box also lies.
    const AffineTransform& toScene = role->getNodeToParentTransform();
    for (const Rect& rect : scene->roleRects) {
        if (!toScene.applyToRect(rect).intersectsRect(blast)) continue;
        role->collisionWithFatalBullet(1);
        // One overlapping rectangle is enough; without the return, several of them would hit
        // several times in one frame.
        return;
    }
}

Rect Airdrop::getMyBoundingBox() const {
    Rect blast = kBlast;
    // kBlast is given relative to the armature's origin, so its corner is converted to content
    // space before the node's transform is applied.
    blast.origin = armatureToContent(blast.origin);
    return getNodeToParentTransform().applyToRect(blast);
}

void Airdrop::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::Complete) return;
    // Erased from the list before the removal, since the node may be destroyed once its parent
    // lets go.
    scene->airdropList.eraseObject(this);
    removeFromParentAndCleanup(true);
}
