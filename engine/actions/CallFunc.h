// Calls a function once.
#pragma once

#include "actions/ActionInterval.h"
#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    Action* clone() const override;

private:
    CallFunc() = default;
    std::function<void()> fn_;
};

} // namespace engine
