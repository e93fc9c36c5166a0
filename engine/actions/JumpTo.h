// Hops a node to a position.
#pragma once

#include "actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    /// `jumps` hops of `height` points ending at `position` after `duration` seconds.
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

private:
    JumpTo() = default;
    Vec2 end_;
};

} // namespace engine
