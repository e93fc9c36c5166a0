// Boss 1's missile: out of the hatch, off the bottom, then down onto a marked target.
#include "enemies/projectiles/EnemyBulletBossMissile.h"

#include "battle/MainScene.h"
#include "field/missiel_explode.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "base/Random.h"
#include "cache/AnimationCache.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kMissileZ = 1501;
constexpr float kTurnY = -100;
} // namespace

// Only x depends on the angle; y takes the full speed. Speed −10 at 30 degrees gives about (−5,
// −10). The speed must be negative for the missile to sink to the turning height.
EnemyBulletBossMissile::EnemyBulletBossMissile(MainScene* owner, float missileAngle, float speed)
    : scene(owner), angle(missileAngle), velocityX(std::sin(missileAngle * kRadiansPerDegree) * speed), velocityY(speed) {}

EnemyBulletBossMissile* EnemyBulletBossMissile::create(MainScene* scene, const Vec2& position, float speed, float angle) {
    return initAndAutorelease(new EnemyBulletBossMissile(scene, angle, speed),
                              [position](EnemyBulletBossMissile* m) { return m->initMissile(position); });
}

bool EnemyBulletBossMissile::initMissile(const Vec2& position) {
    if (!scene || !initWithFile("missile.png")) return false;
    setAnchorPoint({0.5f, 0.0f});
    setPosition(position);
    if (Sprite* tail = Sprite::create("missielTail_1.png")) {
        tail->setPosition(9, 30);
        tail->setAnchorPoint({0.5f, 1.0f});
        // Turned about its top edge, the tail extends upwards from (9, 30), behind a missile that
        // flies down.
        tail->setRotation(180);
        if (Animation* frames = AnimationCache::shared().getAnimation("missielTail_Animation"))
            tail->runAction(Animate::create(frames));
        addChild(tail);
    }
    return true;
}

void EnemyBulletBossMissile::startMove(const Vec2& worldPosition) {
    retain(); // the launcher may hold the last reference
    // No clean-up here, so running actions such as the tail's animation survive the change of
    // parent.
    removeFromParentAndCleanup(false);
    scene->addChild(this, kMissileZ);
    release();
    // Set after the move to the scene, because the old position was in the launcher's coordinates.
    setPosition(worldPosition);
    setRotation(angle);
    schedule(&EnemyBulletBossMissile::move);
}

void EnemyBulletBossMissile::move(float) {
    setPosition(getPositionX() + velocityX, getPositionY() + velocityY);
    if (getPositionY() < kTurnY) dropOnTarget();
}

void EnemyBulletBossMissile::dropOnTarget() {
    // Stopped first, or the per-frame velocity would keep shifting the missile while MoveTo drives
    // it.
    unschedule(&EnemyBulletBossMissile::move);
    dropping = true;
    setScale(2);
    // The target lies at x 100 to 379 and y 200 to 399.
    targetX = 100 + static_cast<int>(engine::Random::next() % 280);
    targetY = 200 + static_cast<int>(engine::Random::next() % 200);
    marker = Armature::create("ZQV_Effect_Armature1");
    if (marker) {
        marker->setPosition(static_cast<float>(targetX), static_cast<float>(targetY));
        marker->getAnimation()->playWithIndex(0);
        scene->addChild(marker);
    }
    // A start height of 1000 to 1999 varies the fall time but not its speed: from 1500 onto 300
    // takes 1.2 s, so with the 1 s wait the burst comes after 2.2 s.
    float startY = static_cast<float>(1000 + engine::Random::next() % 1000);
    setPosition(static_cast<float>(targetX), startY);
    setRotation(0);
    Vec2 target(static_cast<float>(targetX), static_cast<float>(targetY));
    runAction(Sequence::create(DelayTime::create(1), MoveTo::create(fallSeconds(startY, target.y), target),
                               CallFunc::create([this] { explode(); })));
}

// The burst is placed while the missile's position is still at hand. The missile's own removal
// stays last, as it may release this object.
void EnemyBulletBossMissile::explode() {
    missiel_explode::create(scene, getPosition());
    if (marker) marker->removeFromParentAndCleanup(true);
    marker = nullptr;
    removeFromParentAndCleanup(true);
}
