// The base of every timed action run on a node.
//
// Timing rule: an action started during frame f (or between frames f and f+1) takes its first step
// in frame f+1 and reaches its end state in frame f + ceil(60·d) for a duration of d seconds
// (FrameClock's rule); zero-length actions complete in their first step. Each step advances
// exactly one frame, FrameClock::kFrameSeconds.
#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to `target` and resets it to its start.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    /// True once the action reached its end (set by step).
    bool isDone() const { return done_; }
    /// Advances by `dt` seconds (the manager passes exactly one frame).
    virtual void step(double dt) {}
    /// Applies progress `t` in [0, 1].
    virtual void update(float t) {}
    /// A fresh copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    bool done_ = false;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }

protected:
    double duration_ = 0;
};

} // namespace engine
