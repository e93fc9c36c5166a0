// The spinning side shot.
#include "player/MainRoleBullet16.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "base/Create.h"
#include "battle/MainScene.h"

#include <cmath>
#include <numbers>

using namespace engine;

// Builds and flies the spinning shot, whose course lives in heading while the sprite's rotation
// belongs to the endless spin action. Both factories end in initSpin, which lets initBullet add
// the sprite to its parent and then does the listing and scheduling that initBullet leaves out for
// this kind. On each frame move or move1 calls sweep with its own side bounds and removes the shot
// once it is outside.
MainRoleBullet16* MainRoleBullet16::create(MainScene* scene, const Vec2& position, float heading, float speed, bool sweepRight,
                                           float headingStep) {
    return initAndAutorelease(new MainRoleBullet16(scene, nullptr, position, heading, speed, sweepRight, headingStep),
                              [](MainRoleBullet16* b) { return b->initSpin(); });
}

MainRoleBullet16* MainRoleBullet16::createPreview(Node* panel, const Vec2& position, float heading, float speed, bool sweepRight,
                                                  float headingStep) {
    return initAndAutorelease(new MainRoleBullet16(nullptr, panel, position, heading, speed, sweepRight, headingStep),
                              [](MainRoleBullet16* b) { return b->initSpin(); });
}

bool MainRoleBullet16::initSpin() {
    const MainRoleBulletKind& kind = kMainRoleBulletKinds[15];
    if (!initBullet(kind.picture, kind.flight)) return false;
    damage = kind.damage;
    if (preview_) {
        // The base's member pointer still reaches the override in this class, because move1 is
        // virtual.
        schedule(&MainRoleBullet::move1);
        runAction(RepeatForever::create(RotateBy::create(0.1f, 360)));
    } else {
        scene->spinBulletList.pushBack(this);
        schedule(&MainRoleBullet::move);
        runAction(RepeatForever::create(RotateBy::create(0.5f, 360)));
    }
    return true;
}

bool MainRoleBullet16::sweep(float left, float right) {
    heading += headingStep;
    // Turning ends on the first frame past the limit, not on it: heading 50 with step 4 runs 54,
    // 58, 62 and stays at 62. The step's sign must agree with sweepRight, or the heading turns
    // away from its limit.
    if ((sweepRight && heading > 60) || (!sweepRight && heading < -60)) headingStep = 0;
    float radians = heading * std::numbers::pi_v<float> / 180.0f;
    setPosition(getPositionX() + speed * std::sin(radians), getPositionY() + speed * std::cos(radians));
    return getPositionY() > 900 || getPositionX() < left || getPositionX() > right;
}

void MainRoleBullet16::move(float) {
    if (sweep(-200, 680)) {
        scene->spinBulletList.eraseObject(this);
        removeSelf();
    }
}

void MainRoleBullet16::move1(float) {
    if (sweep(-100, 580)) removeSelf();
}
