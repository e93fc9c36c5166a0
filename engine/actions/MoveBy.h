// Moves a node by an offset over a duration.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    /// Moves by `delta` points over `duration` seconds; handed to the release pool.
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    /// As ActionInterval::step; here the call to update can skip the virtual dispatch.
    void step(double dt) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    MoveBy() = default;
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
