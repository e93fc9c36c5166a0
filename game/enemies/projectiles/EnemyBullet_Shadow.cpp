// The ground shadow: geometry and the standard shadow flight.
#include "enemies/projectiles/EnemyBullet_Shadow.h"

#include "battle/MainScene.h"

#include "base/Create.h"

#include <cmath>
#include <cstring>

using namespace engine;

namespace {
// Sets up a projectile's ground shadow and flies it in a straight line. initShadow turns the
// stored angle and speed into a velocity and an offset start, then adds the shadow to the scene
// unless it belongs to a group. move afterwards only adds that velocity.
constexpr double kRadiansPerDegree = 0.017453292;
constexpr int kShadowZ = 1500;
constexpr uint8_t kShadowOpacity = 150;
} // namespace

// A period of zero or less turns spinning off. With spinOnlyFan set, only the fan picture spins,
// and a null name counts as no match.
bool EnemyBulletLook::spins(const char* picture) const {
    if (spinPeriod <= 0) return false;
    return !spinOnlyFan || (picture && std::strcmp(picture, "fengshan.png") == 0);
}

EnemyBullet_Shadow* EnemyBullet_Shadow::create(MainScene* scene, const Vec2& position, float angle, float speed,
                                               const char* picture) {
    return initAndAutorelease(new EnemyBullet_Shadow(scene, position, angle, speed), [picture](EnemyBullet_Shadow* s) {
        return s->initShadow(picture ? picture : "", EnemyBulletLook{}, false);
    });
}

bool EnemyBullet_Shadow::initShadow(const std::string& picture, const EnemyBulletLook& look, bool inGroup) {
    if (!scene || !initWithFile(picture)) return false;
    setAnchorPoint(look.anchor);
    setScale(look.scale);
    // speed_ is the vertical part, not the length of the velocity: at 45 degrees and speed −10
    // both parts are −10.
    double radians = angle_ * kRadiansPerDegree;
    velocityY = speed_;
    velocityX = static_cast<float>(std::tan(radians) * speed_);
    setRotation(angle_);
    // With a content height of 100 and an angle of 30 degrees the shadow starts 50 to the left.
    setPosition(position_.x - static_cast<float>(getContentSize().height * std::sin(radians)), position_.y);
    setColor(Color3B::black());
    setOpacity(kShadowOpacity);
    // Shadows of other motions are added here but get no movement from this class's timer.
    if (!inGroup) {
        scene->addChild(this, kShadowZ);
        if (look.motion == EnemyBulletMotion::Standard || look.motion == EnemyBulletMotion::Snake)
            schedule(&EnemyBullet_Shadow::move);
    }
    return true;
}

void EnemyBullet_Shadow::move(float) {
    // The velocity is per frame; the elapsed time is not used.
    setPosition(getPositionX() + velocityX, getPositionY() + velocityY);
}
