// The hazard laser.
#include "player/Laser.h"

#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

using namespace engine;

namespace {

constexpr float kBeamY = 400;
/// Frames a drifting laser fires before it goes: it leaves on the frame after this many.
constexpr int kDriftLife = 1200;
/// The beam in the laser's own space (origin at the armature's registration point).
constexpr Rect kBeam{-13, -340, 23, 680};

} // namespace

Laser* Laser::create(MainScene* scene, int x, float delay, int kind) {
    return initAndAutorelease(new Laser(scene, x, delay, kind));
}

bool Laser::init() {
    fired = false;
    if (!Armature::init("ZQV_Effect_Laser_Armature1")) return false;
    // Joins the list only once it exists for certain: a failed init deletes the object.
    scene->laserList.pushBack(this);
    animation = getAnimation();
    animation->play("ready");
    lifeFrames = 0;
    // Only kinds 1 and 2 get a movement handler, and the handler is what leads from the warning to
    // the shot. With any other value the laser would never fire.
    if (kind_ == 1) {
        animation->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent1(a, type, id); });
    } else if (kind_ == 2) {
        animation->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent2(a, type, id); });
        // The lowest random bit picks the first direction: odd drifts left, even drifts right.
        driftStep = (Random::next() & 1) ? -2 : 2;
    }
    collisionOn = false;
    setPosition(float(x_), kBeamY);
    scene->addChild(this, x_);
    return true;
}

// The fixed beam is first moved from armature to content space, then into the parent's space. An
// unscaled, unrotated laser at x 100 covers x 87 to 110 and y 60 to 740.
Rect Laser::getMyBoundingBox() const {
    Rect beam = kBeam;
    beam.origin = armatureToContent(beam.origin);
    return getNodeToParentTransform().applyToRect(beam);
}

void Laser::animationEvent1(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::Complete) return;
    // One handler sees the end of both movements, and fired tells them apart: false means the
    // warning ended, true means the shot did.
    if (fired) {
        leave();
    } else {
        scheduleOnce(&Laser::attack1, delay);
    }
}

void Laser::attack1(float) {
    if (scene->soundOn) AudioEngine::shared().playEffect("sound/laser_warning.mp3");
    animation->play("attack1");
    // Has to be set before "attack1" completes, or its end would be taken for the warning's and
    // schedule another shot.
    fired = true;
    animation->setFrameEventCallFunc(
        [this](Bone* bone, const std::string& name, int origin, int current) { onFrameEvent(bone, name, origin, current); });
    schedule(&Laser::updateCollision);
    collisionOn = true;
}

void Laser::animationEvent2(Armature*, MovementEventType type, const std::string& movementID) {
    if (type == MovementEventType::Complete && movementID == "ready") attack2();
}

void Laser::attack2() {
    animation->play("attack2");
    // The handler only waits for "ready" to end, so it has no more work once the beam fires.
    animation->setMovementEventCallFunc(nullptr);
    animation->setFrameEventCallFunc(
        [this](Bone* bone, const std::string& name, int origin, int current) { onFrameEvent(bone, name, origin, current); });
    schedule(&Laser::move);
    schedule(&Laser::updateCollision);
    schedule(&Laser::removeSelf);
    collisionOn = true;
}

void Laser::onFrameEvent(Bone*, const std::string& eventName, int, int) {
    if (eventName == "notCollision") {
        collisionOn = false;
    } else if (eventName == "canCollision") {
        collisionOn = true;
    }
}

// Clamps to the edge before turning, so the laser never rests outside the range: from 479 with
// step 2 it reaches 481, is set to 480, and the next frame goes to 478.
void Laser::move(float) {
    float x = getPositionX() + float(driftStep);
    if (x > kRightEdge) {
        x = kRightEdge;
        driftStep = -driftStep;
    }
    if (x < kLeftEdge) {
        x = kLeftEdge;
        driftStep = -driftStep;
    }
    setPositionX(x);
}

void Laser::removeSelf(float) {
    // Stays in laserList: the scene's bomb clears that list.
    if (lifeFrames++ > kDriftLife) removeFromParentAndCleanup(true);
}

void Laser::updateCollision(float) {
    MainRole_Armature* role = scene->mainRole;
    if (!collisionOn || !role || role->state == MAINROLE_DEAD || role->invincible) return;
    Rect beam = getMyBoundingBox();
    // Brings the character's rectangles into its parent's space, where the beam box also lies. The
    // comparison holds only while both are children of the same node.
    const AffineTransform& toScene = role->getNodeToParentTransform();
    for (const Rect& rect : scene->roleRects) {
        if (!toScene.applyToRect(rect).intersectsRect(beam)) continue;
        // Below passIndex 5 a touch counts as one hit through collisionWithFatalBullet; from 5 up
        // it goes to quickDead.
        if (scene->passIndex < 5) {
            role->collisionWithFatalBullet(1);
        } else {
            role->quickDead();
        }
        // Stops at the first overlapping rectangle, so a beam across several of them acts once per
        // frame.
        return;
    }
}

// The list entry goes first because scene is a member, and the laser may no longer exist after its
// removal.
void Laser::leave() {
    scene->laserList.eraseObject(this);
    removeFromParentAndCleanup(true);
}
