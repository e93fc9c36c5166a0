// The coin car's arrival, sweep, throws and departure.
#include "field/coinstage/MoneyCar.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "cache/AnimationCache.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "field/coinstage/GemMoneyBg.h"

using namespace engine;

// Drives the coin car through its part of the stage: an action brings it in, move sweeps it and
// throws gems by frame count, and a last action takes it off the top. On the way out it tells the
// entry layer, which starts the closing flash. The scene's catch count sets the size of each
// throw.
MoneyCar* MoneyCar::create(MainScene* scene, EnterMoneyBg* entry) {
    auto* car = new MoneyCar(scene);
    car->entryLayer = entry;
    return initAndAutorelease(car);
}

bool MoneyCar::init() {
    if (!Sprite::initWithFile("jinbiche_1.png")) return false;
    if (Animation* animation = AnimationCache::shared().getAnimation("moneyCarAnimation"))
        throwAnimation = Animate::create(animation);
    scene->addChild(this, 8002);
    setPosition(240, 900);
    direction = 2;
    frameCounter = 0;
    runAction(Sequence::create(MoveTo::create(2, {240, 550}), CallFunc::create([this] { schedule(&MoneyCar::move); })));
    return true;
}

void MoneyCar::move(float) {
    const int previous = frameCounter++;
    // The old count is tested, so calls 1 to 1201 sweep and call 1202 starts the departure. Throws
    // fall on frames 30, 60 and so on to 1200, which makes 40.
    if (previous > kLastFrame) {
        leaving = true;
        throwAnimation.reset();
        unschedule(&MoneyCar::move);
        // A weak copy goes into the callback, so a layer that has gone by then is skipped. It is
        // called before RemoveSelf, while the car is still on the scene.
        WeakPtr<EnterMoneyBg> entry = entryLayer;
        runAction(Sequence::create(MoveTo::create(3.75f, {getPositionX(), 1000}), CallFunc::create([entry] {
                                       if (EnterMoneyBg* layer = entry.get()) layer->isGemDone();
                                   }),
                                   RemoveSelf::create()));
        return;
    }
    if (frameCounter % kThrowEvery == 0) throwGems();
    setPositionX(getPositionX() + float(direction));
    // The car passes the limit by one step before it turns: from 240 it reaches 362 on the 61st
    // frame and is back at 360 on the next, which no longer counts as past the edge.
    if (getPositionX() > kRightTurn || getPositionX() < kLeftTurn) direction = -direction;
}

void MoneyCar::throwGems() {
    if (Animate* animation = throwAnimation.get()) {
        // Stopping first restarts the animation from its beginning; throwAnimation holds a
        // reference, so the action outlives the stop.
        stopAction(animation);
        runAction(animation);
    }
    // A shower is 10 plus 0 to 4, so 10 to 14 gems.
    const int count = scene->moneyCatchCount < kStreakForShower ? 1 : 10 + int(Random::next() % 5);
    for (int n = 0; n < count; ++n) {
        if (GemMoneyBg::create(scene, getPosition() + Vec2{5, -10}, 1 + int(Random::next() % 3))) ++gemsThrown;
    }
}
