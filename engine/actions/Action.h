// The base of every timed action run on a node.
//
// Timing rule: an action started during frame f (or between frames f and f+1) takes its first step
// in frame f+1 and reaches its end state in frame f + ceil(60·d) for a duration of d seconds
// (FrameClock's rule); zero-length actions complete in their first step. Each step advances
// exactly one frame, FrameClock::kFrameSeconds.
#pragma once

#include "base/Ref.h"

#include <cstddef>
#include <new>

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Actions come from size-class blocks of their own rather than the general heap: actions
    // started together then lie together, which is the order the manager steps them in, and a
    // finished action's place goes to the next one made. Sanitizer builds take them from the
    // general heap, where a use after release is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept { ::operator delete(p, alignment); }

    /// Binds the action to `target` and resets it to its start.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    /// True once the action reached its end (set by step).
    bool isDone() const { return done_; }
    /// Advances by `dt` seconds (the manager passes exactly one frame). Does nothing by default.
    virtual void step(double dt);
    /// Applies progress `t` in [0, 1]. Does nothing by default.
    virtual void update(float t);
    /// A fresh copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    bool done_ = false; // first, so that it fills the padding after the reference count
    Node* target_ = nullptr;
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
