// Puts a node at a position at once.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Action* clone() const override;

private:
    Place() = default;
    Vec2 position_;
};

} // namespace engine
