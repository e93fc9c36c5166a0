// Rotates a node by an angle (degrees, clockwise).
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    RotateBy() = default;
    float delta_ = 0, start_ = 0;
};

} // namespace engine
