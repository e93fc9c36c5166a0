// A key listener attached to a node.
#pragma once

#include "base/Ref.h"
#include "input/KeyCode.h"

#include <functional>

namespace engine {

class Event;
class Node;

class EventListenerKeyboard : public Ref {
public:
    /// A new listener handed to the release pool.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRemoved() const { return removed_; }

private:
    friend class EventDispatcher;
    EventListenerKeyboard() = default;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
};

} // namespace engine
