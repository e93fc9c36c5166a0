// Moves a node by an offset in a number of parabolic hops.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    /// `jumps` hops of `height` points while moving by `delta` over `duration` seconds.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    JumpBy() = default;
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    float height_ = 0;
    int jumps_ = 1;
};

} // namespace engine
