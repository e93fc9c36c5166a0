// Makes a node visible at once.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* clone() const override;

private:
    Show() = default;
};

} // namespace engine
