// An action that runs over a duration; subclasses implement update(t) for t in [0, 1].
#pragma once

#include "actions/Action.h"
#include "base/FrameClock.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    /// Seconds since start.
    double getElapsed() const { return elapsed_; }

protected:
    /// `seconds` below zero count as zero.
    void initWithDuration(double seconds);
    /// Adds `dt` to the elapsed time and returns the progress to apply: 1 once the end is reached
    /// (the action is then done), else the elapsed fraction. step() is update(advance(dt)).
    float advance(double dt) {
        elapsed_ += dt;
        if (FrameClock::reached(elapsed_, duration_)) {
            done_ = true;
            return 1.0f;
        }
        return static_cast<float>(elapsed_ * inverseDuration_);
    }

private:
    double elapsed_ = 0;
    double inverseDuration_ = 0;
};

/// An action that completes at once, in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
};

} // namespace engine
