// The falling missile: head and tail, arming below 820, leaving below −90.
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/HintMissile.h"

#include "battle/MainScene.h"

#include "actions/Animate.h"
#include "base/Create.h"
#include "cache/AnimationCache.h"
#include "cache/TextureCache.h"
#include "render/Texture.h"

using namespace engine;

namespace {
// Builds a falling missile, arms it once it is low enough and takes it away at the bottom.
// initMissile leaves it unlisted and starts a timer that polls its height. The first poll below
// kArmHeight puts it on upMissileList, dismisses the marker and ends the polling. Meanwhile move
// steps it down until it is under kFloor, where it leaves the list and the scene.
constexpr float kArmCheckSeconds = 0.1f;
constexpr float kFloor = -90;
constexpr const char* kPicture = "EnemyBulletUpMissile.png";
constexpr Size kSmallSize{52, 85};
constexpr Vec2 kAnchor{0.5f, 0.0f}; // its tail end

// Gives null when the picture cannot be made, so callers must test the result before using it. An
// animation absent from the cache is tolerated: the part then stays a still picture.
Sprite* animatedPart(Node* parent, const char* picture, const char* animation, const Vec2& position, int z) {
    Sprite* part = Sprite::create(picture);
    if (!part) return nullptr;
    part->setPosition(position);
    if (Animation* frames = AnimationCache::shared().getAnimation(animation)) part->runAction(Animate::create(frames));
    parent->addChild(part, z);
    return part;
}
} // namespace

EnemyBulletUpMissile::EnemyBulletUpMissile(MainScene* owner, const Vec2& position, float angle, float speed, int isSmall,
                                           HintMissile* marker)
    : EnemyBullet(owner, position, angle, speed), hint(marker), small(isSmall) {}

EnemyBulletUpMissile* EnemyBulletUpMissile::create(MainScene* scene, const Vec2& position, float angle, float speed, int small,
                                                   HintMissile* hint) {
    return initAndAutorelease(new EnemyBulletUpMissile(scene, position, angle, speed, small, hint),
                              [](EnemyBulletUpMissile* m) { return m->initMissile(); });
}

bool EnemyBulletUpMissile::initMissile() {
    if (!initBullet(kPicture, kAnchor, Placement::Unlisted)) return false;
    Sprite* head = animatedPart(this, "zhadanguang01.png", "missileHeadAnimation", {50, 84}, 0);
    tailSprite = animatedPart(this, "daoDanTail_01.png", "daoDanTailAnimation", {52, 200}, 10);
    // The scale also applies to the children, so the head ends at 0.6 × 0.8 = 0.48 of its picture
    // size. Its position is in the missile's unscaled coordinates.
    if (small == 1) {
        setScale(0.6f);
        if (head) {
            head->setScale(0.8f);
            head->setPosition(50, 54);
        }
        setContentSize(kSmallSize);
    }
    schedule(&EnemyBulletUpMissile::checkLowEnough, kArmCheckSeconds);
    return true;
}

Rect EnemyBulletUpMissile::hitBoxAt(const Vec2& position, bool isSmall) {
    Size size = kSmallSize;
    // Static, so the box can be asked for without a missile. The big size comes from the picture
    // itself, and a picture that fails to load gives an empty size.
    if (!isSmall) {
        Texture* picture = TextureCache::shared().addImage(kPicture);
        size = picture ? picture->getContentSize() : Size{};
    }
    return boxAt(position, size, kAnchor);
}

void EnemyBulletUpMissile::checkLowEnough(float) {
    // The test is strict: at exactly 820 the missile waits for a later poll, at 819 it arms.
    if (!isLowEnough(getPositionY())) return;
    armed_ = true;
    // Joins the list in the same call that sets armed_, so canHit() and the list agree.
    scene->upMissileList.pushBack(this);
    // The hint is held weakly and may already be gone. Its removeSelf takes the guide line along
    // with the marker.
    if (HintMissile* marker = hint.get()) marker->removeSelf();
    hint = nullptr;
    // Without this the next poll would push the missile onto the list again.
    unschedule(&EnemyBulletUpMissile::checkLowEnough);
}

void EnemyBulletUpMissile::move(float) {
    step();
    // At exactly −90 it still flies on. Below that it leaves the list before it is removed, and
    // nothing touches the missile after removeSelf.
    if (getPositionY() >= kFloor) return;
    leaveList();
    removeSelf();
}

void EnemyBulletUpMissile::leaveList() {
    scene->upMissileList.eraseObject(this);
}
