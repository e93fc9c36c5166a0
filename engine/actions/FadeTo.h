// Changes a node's opacity to a value over a duration.
#pragma once

#include "actions/ActionInterval.h"
#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    /// Opacity 0-255.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    FadeTo() = default;
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

} // namespace engine
