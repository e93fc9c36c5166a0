// An action that runs over a duration; subclasses implement update(t) for t in [0, 1].
#pragma once

#include "actions/Action.h"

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
