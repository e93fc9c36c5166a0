// Changes a progress timer's percentage to a value over a duration.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class ProgressTo : public ActionInterval {
public:
    /// Percent 0-100.
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    ProgressTo() = default;
    float from_ = 0, to_ = 0;
    bool fromGiven_ = false;
};

} // namespace engine
