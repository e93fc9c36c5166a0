// Changes a node's colour to a value over a duration.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Color3B.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    TintTo() = default;
    Color3B to_, from_;
};

} // namespace engine
