// The base enemy bullet: placement, the standard flight and its bounds.
#include "enemies/projectiles/EnemyBullet.h"
#include "enemies/projectiles/EnemyProjectileDump.h"

#include "battle/MainScene.h"

#include "base/Create.h"

#include <cmath>

using namespace engine;

namespace {
// The enemy projectiles' fields join the state dump wherever enemy bullets are linked in.
[[maybe_unused]] const bool dumpInstalled = (EnemyProjectileDump::install(), true);
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kBulletZ = 1501;
} // namespace

EnemyBullet* EnemyBullet::create(MainScene* scene, const Vec2& position, float angle, float speed, const char* picture) {
    return initAndAutorelease(new EnemyBullet(scene, position, angle, speed), [picture](EnemyBullet* b) {
        return b->initBullet(picture ? picture : "", {0.5f, 0.5f}, Placement::Scene);
    });
}

// Sine gives x and cosine gives y because the angle counts from up: with speed 5, angle 0 gives
// (0, 5), 90 gives (5, 0) and 180 gives (0, −5).
Vec2 EnemyBullet::velocityAlong(float angle, float speed) {
    float radians = angle * kRadiansPerDegree;
    return {std::sin(radians) * speed, std::cos(radians) * speed};
}

bool EnemyBullet::isOutOfBounds(const Vec2& p) {
    return p.y < -100 || p.y > 900 || p.x < -100 || p.x > 580;
}

bool EnemyBullet::initBullet(const std::string& picture, const Vec2& anchor, Placement placement) {
    // Failing here, before the bullet is listed or added, leaves nothing behind in the scene.
    if (!scene || !initWithFile(picture)) return false;
    setAnchorPoint(anchor);
    // The velocity is worked out once, so a later change to angle_ or speed_ does not alter the
    // flight.
    Vec2 velocity = velocityAlong(angle_, speed_);
    velocityX = velocity.x;
    velocityY = velocity.y;
    setRotation(angle_);
    setPosition(position_);
    if (placement != Placement::Unlisted) scene->enemyBulletList.pushBack(this);
    if (placement != Placement::Group) {
        // Reaches the virtual bulletLogic, so a kind can decline the per-frame move.
        setState(ENEMY_BULLET_MOVE);
        scene->addChild(this, kBulletZ);
    }
    return true;
}

void EnemyBullet::setState(enemyBullet_state state) {
    bulletState = state;
    bulletLogic(state);
}

void EnemyBullet::bulletLogic(enemyBullet_state state) {
    if (state == ENEMY_BULLET_MOVE)
        schedule(&EnemyBullet::move);
    else
        removeFromParentAndCleanup(true);
}

void EnemyBullet::move(float) {
    step();
    leaveIfOutOfBounds();
}

// The list is left first and removal comes last, since the node may be released by it; nothing may
// touch the bullet afterwards.
void EnemyBullet::leaveIfOutOfBounds() {
    if (!isOutOfBounds(getPosition())) return;
    leaveList();
    removeSelf();
}

void EnemyBullet::leaveList() {
    scene->enemyBulletList.eraseObject(this);
}

Rect EnemyBullet::getMyBoundingBox() const {
    return boxAt(getPosition(), getContentSize(), getAnchorPoint());
}

// The anchor is a fraction of the size: 20 by 40 anchored at (0.5, 0) and standing at (100, 200)
// gives a box from (90, 200) to (110, 240).
Rect EnemyBullet::boxAt(const Vec2& position, const Size& size, const Vec2& anchor) {
    return Rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

void EnemyBullet::removeSelf() {
    removeFromParentAndCleanup(true);
}
