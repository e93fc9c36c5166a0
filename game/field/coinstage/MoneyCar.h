// The coin car: it drives in to y 550, sweeps between x 120 and 360 for 1201 frames throwing gems
// every 30 (a shower of 10 to 14 once seven were caught in a row), then drives off the top and
// tells the stage's entry flash.
#pragma once

#include "actions/Animate.h"
#include "base/RefPtr.h"
#include "base/WeakPtr.h"
#include "scene/Sprite.h"

class EnterMoneyBg;
class MainScene;

class MoneyCar : public engine::Sprite {
public:
    static MoneyCar* create(MainScene* scene, EnterMoneyBg* entry);
    using Sprite::init;
    bool init() override;
    /// One frame of the sweep and the throws; past the last frame the car leaves.
    void move(float dt);
    const char* className() const override { return "MoneyCar"; }

    static constexpr int kThrowEvery = 30;
    static constexpr int kLastFrame = 1200;
    static constexpr float kLeftTurn = 120, kRightTurn = 360;
    /// Gems in a row that turn every throw into a shower.
    static constexpr int kStreakForShower = 7;

    MainScene* scene = nullptr;
    engine::WeakPtr<EnterMoneyBg> entryLayer;
    engine::RefPtr<engine::Animate> throwAnimation;
    int direction = 2;
    int frameCounter = 0;
    /// Gems thrown so far and whether the car has started to leave.
    int gemsThrown = 0;
    bool leaving = false;

private:
    explicit MoneyCar(MainScene* owner) : scene(owner) {}
    void throwGems();
};
