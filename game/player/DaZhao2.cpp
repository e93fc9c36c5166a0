// The bomb's rockets.
#include "player/DaZhao2.h"

#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "battle/MainScene.h"

#include <cmath>
#include <numbers>

using namespace engine;

DaZhao2* DaZhao2::create(MainScene* scene, const Vec2& position, float angle, float speed) {
    return initAndAutorelease(new DaZhao2(scene, position, angle, speed));
}

bool DaZhao2::init() {
    if (!Armature::init("ZQV_Effect_DaZhao_Armature")) return false;
    animation = getAnimation();
    animation->playWithIndex(0);
    setPosition(position_);
    schedule(&DaZhao2::move);
    scene->addChild(this, 6);
    setAnchorPoint({0.5f, 1});
    float radians = angle_ * std::numbers::pi_v<float> / 180.0f;
    // Sideways travel per frame that keeps the path on the rocket's angle: at 45 degrees and speed
    // 20 it is also 20, at 0 degrees it is 0.
    xStep = speed * std::tan(radians);
    // The anchor is the middle of the top edge, so tilting swings the tail sideways by height *
    // sin. Shifting the tip by the same amount keeps the tail at the x that was asked for.
    setPositionX(getPositionX() + getContentSize().height * std::sin(radians));
    setRotation(angle_);
    return true;
}

void DaZhao2::move(float) {
    setPosition(getPositionX() + xStep, getPositionY() + speed);
    if (getPositionY() <= 700) return;
    // Stops the flight first, so the burst stays in place and is started only once.
    unschedule(&DaZhao2::move);
    animation->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
        if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
    });
    animation->playWithIndex(1);
}
