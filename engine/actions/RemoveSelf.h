// Removes the node from its parent (with clean-up) at once.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    Action* clone() const override;

private:
    RemoveSelf() = default;
};

} // namespace engine
