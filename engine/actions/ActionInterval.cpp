/*
 * Turns frame steps into progress: intervals pass the fraction from advance() to update(),
 * instants pass 1 in their first step.
 */
#include "actions/ActionInterval.h"

#include "base/FrameClock.h"

#include <algorithm>

namespace engine {

void ActionInterval::initWithDuration(double seconds) {
    duration_ = std::max(0.0, seconds);
    // Zero length stores 0 instead of dividing by zero; 0.5 s stores 2.
    inverseDuration_ = duration_ > 0 ? 1.0 / duration_ : 0;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(double dt) {
    update(advance(dt));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double dt) {
    // Set first, so isDone() is already true inside update().
    done_ = true;
    update(1);
}

} // namespace engine
