// The shake action.
#include "field/Shake.h"

#include "base/Create.h"
#include "base/Random.h"
#include "scene/Node.h"

// Jitters a node for a set time by adding a fresh random offset to its starting position on every
// update. startWithTarget must run first, as it records the point that update and stop work from.
Shake* Shake::create(float duration, float strength, bool toOrigin) {
    return createWithStrength(duration, strength, strength, toOrigin);
}

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY, bool toOrigin) {
    return engine::initAndAutorelease(new Shake(toOrigin),
                                      [&](Shake* s) { return s->initWithDuration(duration, strengthX, strengthY); });
}

bool Shake::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    strengthX = sx;
    strengthY = sy;
    return true;
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    startX = target->getPositionX();
    startY = target->getPositionY();
}

void Shake::update(float t) {
    if (!target_) return;
    // The draw is stretched to run from minus to plus the strength, then scaled by progress. With
    // strength 10, a draw of 0.75 and t 0.5 this gives (15 - 10) * 0.5 = 2.5 points.
    float dx = (engine::Random::cosmeticUnit() * 2 * strengthX - strengthX) * t;
    float dy = (engine::Random::cosmeticUnit() * 2 * strengthY - strengthY) * t;
    target_->setPosition(startX + dx, startY + dy);
}

void Shake::stop() {
    // The node is put back before the base class stops, while target_ is still at hand.
    if (target_) {
        if (toOrigin)
            target_->setPosition(0, 0);
        else
            target_->setPosition(startX, startY);
    }
    ActionInterval::stop();
}
