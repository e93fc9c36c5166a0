// Moves a node to a position over a duration.
#pragma once

#include "actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    /// Moves to `position` over `duration` seconds; handed to the release pool.
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

private:
    MoveTo() = default;
    Vec2 end_;
};

} // namespace engine
