// Moves a node along a cubic Bézier curve relative to its start.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    /// Follows the curve from the start through the two control points to the end, all relative
    /// to the start position, over `duration` seconds.
    static BezierBy* create(float duration, const BezierConfig& config);
    /// Where the curve is at progress `t` (0 to 1), relative to its start.
    static Vec2 offsetAt(const BezierConfig& config, float t);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    BezierBy() = default;
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
