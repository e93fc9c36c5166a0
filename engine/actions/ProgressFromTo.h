// Runs a progress timer's percentage from one value to another over a duration.
#pragma once

#include "actions/ProgressTo.h"

namespace engine {

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    Action* clone() const override;

private:
    ProgressFromTo() = default;
};

} // namespace engine
