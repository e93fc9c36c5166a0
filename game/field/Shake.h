// The shake action: jitters its node around the point where it started, the jitter growing from
// nothing to full strength over the duration; at the end the node goes back to its start point
// (or to the origin, for nodes that normally sit at (0, 0)).
#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

class Shake : public engine::ActionInterval {
public:
    /// A shake of `duration` seconds with the same `strength` both ways.
    static Shake* create(float duration, float strength, bool toOrigin);
    /// A shake of `duration` seconds, up to `strengthX` / `strengthY` points off the start point.
    static Shake* createWithStrength(float duration, float strengthX, float strengthY, bool toOrigin);

    bool initWithDuration(float duration, float strengthX, float strengthY);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    /// A shake is neither copied nor reversed.
    engine::Action* clone() const override { return nullptr; }
    Shake* reverse() const { return nullptr; }

    float startX = 0, startY = 0;
    float strengthX = 0, strengthY = 0;
    bool toOrigin = false;

protected:
    explicit Shake(bool restoreToOrigin) : toOrigin(restoreToOrigin) {}
};
