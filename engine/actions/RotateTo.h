// Rotates a node to an angle (degrees, clockwise) the short way round.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    RotateTo() = default;
    float end_ = 0, start_ = 0, delta_ = 0;
};

} // namespace engine
