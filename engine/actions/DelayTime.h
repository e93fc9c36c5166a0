// Waits for a duration.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    Action* clone() const override;

private:
    DelayTime() = default;
};

} // namespace engine
