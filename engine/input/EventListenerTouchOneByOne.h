// A single-touch listener attached to a node: it may claim a touch when it begins and then
// receives its moves, end or cancel.
#pragma once

#include "base/Ref.h"

#include <functional>

namespace engine {

class Event;
class Node;
class Touch;

class EventListenerTouchOneByOne : public Ref {
public:
    /// A new listener handed to the release pool.
    static EventListenerTouchOneByOne* create();

    /// Return true to claim the touch.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    /// A swallowing claim hides the touch from listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRemoved() const { return removed_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    Node* node_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool removed_ = false;
};

} // namespace engine
