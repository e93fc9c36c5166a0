// The kinds of the enemy bullet family and their shadows: spin, sway, wobble, the snake and the
// curve, the blade-group members; the shadowed projectile's removal.
#include "enemies/projectiles/EnemyBulletKinds.h"

#include "battle/MainScene.h"

#include "actions/Animate.h"
#include "actions/BezierBy.h"
#include "actions/CallFunc.h"
#include "actions/JumpBy.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Random.h"
#include "cache/AnimationCache.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// Negative, so the snake moves down: heading 0 steps by (0, −4).
constexpr float kSnakeSpeed = -4;
constexpr float kSnakeLimit = 45;
constexpr float kGroupCheckSeconds = 0.1f;
constexpr float kGroupFloor = -100;

const char* pictureOf(const EnemyBulletKind& kind, const char* given) {
    if (kind.picture) return kind.picture;
    return given ? given : "ju.png";
}

/// Spin and sway, which a projectile and its shadow share.
void runLook(Node* node, const EnemyBulletLook& look, const char* picture) {
    // The test needs the picture actually shown, since some kinds spin with one picture only.
    if (look.spins(picture)) node->runAction(RepeatForever::create(RotateBy::create(look.spinPeriod, 360)));
    // Kinds that fly the snake accept a sway from the caller, but it is dropped here.
    if (look.swayOn && look.motion == EnemyBulletMotion::Standard) {
        node->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(1, {look.sway, 0}), MoveBy::create(1, {-look.sway, 0}))));
    }
}

// Projectile and shadow each run an action of their own, built from the same path and time, which
// keeps them in step.
FiniteTimeAction* curve() {
    return BezierBy::create(EnemyBulletKindBase::kCurveSeconds, EnemyBulletKindBase::kCurvePath);
}

/// One frame of the snake: the heading turns by its step, the step reverses beyond ±45°.
void snakeStep(Node* node, float& heading, float& step) {
    heading += step;
    if (heading < -kSnakeLimit || heading > kSnakeLimit) step = -step;
    float radians = heading * kRadiansPerDegree;
    node->setPosition(node->getPositionX() + std::sin(radians) * kSnakeSpeed,
                      node->getPositionY() + std::cos(radians) * kSnakeSpeed);
}

/// The kind's look with the sway the caller asked for (kinds that take none never sway).
EnemyBulletLook lookWith(const EnemyBulletKind& kind, float sway, bool swayOn) {
    EnemyBulletLook look = kind.look;
    look.sway = sway;
    look.swayOn = swayOn && kind.takesSway;
    return look;
}

// A minimum of 2 with a range of 8 gives 2 to 9 degrees. The range must not be 0, as it is the
// divisor.
float drawTilt(const EnemyBulletWobble& wobble) {
    return static_cast<float>(wobble.minTilt + engine::Random::next() % wobble.tiltRange);
}

} // namespace

void EnemyBulletWithShadow::removeSelf() {
    // The shadow goes first, while this object still surely exists; clearing the pointer keeps a
    // repeated call from removing it twice.
    if (EnemyBullet_Shadow* companion = shadow.get()) companion->removeFromParentAndCleanup(true);
    shadow = nullptr;
    EnemyBullet::removeSelf();
}

bool EnemyBulletKindBase::initKind(const char* given, float sway, bool swayOn) {
    const EnemyBulletKind& k = *kind_;
    const char* picture = pictureOf(k, given);
    const bool group = k.look.motion == EnemyBulletMotion::Blade;
    // Placing the bullet already runs bulletLogic, which reads kind_, so the constructor must have
    // set it.
    if (!initBullet(picture, k.look.anchor, group ? Placement::Group : Placement::Scene)) return false;
    setScale(k.look.scale);
    runLook(this, lookWith(k, sway, swayOn), picture);
    if (k.animation) {
        if (Animation* animation = AnimationCache::shared().getAnimation(k.animation)) runAction(Animate::create(animation));
    }
    if (k.wobble.height > 0) {
        tilt1 = drawTilt(k.wobble);
        tilt2 = -drawTilt(k.wobble);
        auto pair = [&](float tilt) {
            // The hop lasts half as long as the tilt and has no net displacement, so the rocking
            // does not alter the flight path.
            return Spawn::create(RotateTo::create(0.4f, tilt), JumpBy::create(0.2f, {0, 0}, k.wobble.height, 1));
        };
        FiniteTimeAction* first = pair(tilt1);
        FiniteTimeAction* second = pair(tilt2);
        // Swaps only the playing order: tilt1 stays the positive tilt and tilt2 the negative one.
        // Kinds with a fixed order draw no random number here.
        if (k.wobble.randomOrder && (engine::Random::next() & 1) == 1) std::swap(first, second);
        runAction(RepeatForever::create(Sequence::create(first, second)));
    }
    if (k.look.motion == EnemyBulletMotion::Curve) {
        // No per-frame bounds test runs for a curving kind, so the end of the curve takes it off
        // the list and removes it with its shadow.
        runAction(Sequence::create(curve(), CallFunc::create([this] {
                                       scene->enemyBulletList.eraseObject(this);
                                       removeSelf();
                                   })));
    }
    if (group) schedule(&EnemyBulletKindBase::checkInGroup, kGroupCheckSeconds);
    return true;
}

void EnemyBulletKindBase::bulletLogic(enemyBullet_state state) {
    const EnemyBulletMotion motion = kind_->look.motion;
    if (state == ENEMY_BULLET_MOVE && (motion == EnemyBulletMotion::Curve || motion == EnemyBulletMotion::Blade))
        return; // moved by its curve or its group
    EnemyBullet::bulletLogic(state);
}

void EnemyBulletKindBase::move(float dt) {
    if (kind_->look.motion != EnemyBulletMotion::Snake) {
        EnemyBullet::move(dt);
        return;
    }
    // The snake ignores the stored velocity; heading and step are members because they carry over
    // from frame to frame.
    snakeStep(this, snakeHeading, snakeTurn);
    leaveIfOutOfBounds();
}

Rect EnemyBulletKindBase::getMyBoundingBox() const {
    Rect box = EnemyBullet::getMyBoundingBox();
    // Swaps the position within the group for the world position. A centred 20 by 20 member at
    // (30, 0) in an unrotated group at (200, 400) has its box origin moved from (20, −10) to (220,
    // 390).
    if (kind_->look.motion == EnemyBulletMotion::Blade && getParent())
        box.origin = box.origin - getPosition() + getParent()->convertToWorldSpace(getPosition());
    return box;
}

void EnemyBulletKindBase::checkInGroup(float) {
    // A member is listed before its group adds it, so it may have no parent yet.
    if (!getParent()) return;
    if (getParent()->convertToWorldSpace(getPosition()).y >= kGroupFloor) return;
    scene->enemyBulletList.eraseObject(this);
    removeSelf();
}

bool EnemyBulletShadowKindBase::initKind(const char* given, float sway, bool swayOn, bool inGroup) {
    const EnemyBulletKind& k = *kind_;
    const char* picture = pictureOf(k, given);
    const EnemyBulletLook look = lookWith(k, sway, swayOn);
    if (!initShadow(picture, look, inGroup)) return false;
    runLook(this, look, picture);
    // The shadow's curve has no closing callback: the projectile's removeSelf takes the shadow
    // away.
    if (k.look.motion == EnemyBulletMotion::Curve) runAction(curve());
    return true;
}

// Heading and step start at the projectile's values, so both weave alike. The snake branch has no
// bounds test, as the projectile removes its shadow when it leaves.
void EnemyBulletShadowKindBase::move(float dt) {
    if (kind().look.motion == EnemyBulletMotion::Snake)
        snakeStep(this, snakeHeading, snakeTurn);
    else
        EnemyBullet_Shadow::move(dt);
}
