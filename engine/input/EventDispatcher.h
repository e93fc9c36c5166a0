// Delivers touches and keys to the listeners of the running scene.
//
// A touch that begins is offered top-most first (reverse draw order) to the listeners whose node
// is running, not paused and visible with all its ancestors; each listener that claims it receives
// its moves and its end or cancel, and a swallowing claim stops the offer. Keys go to every key
// listener of such nodes, top-most first. One finger at a time.
#pragma once

#include "base/RefPtr.h"
#include "base/Vec2.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/KeyCode.h"
#include "input/Touch.h"

#include <vector>

namespace engine {

class Node;

class EventDispatcher {
public:
    /// Attaches `listener` to `node` (retained until removed or the node is cleaned up).
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListener(EventListenerKeyboard* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    /// Input for the running scene `root`, positions in design points.
    void touchBegan(Node* root, Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    /// Cancels the current touch (also used when a transition starts).
    void touchCancelled();
    /// True when a listener stopped the key's propagation (it was handled).
    bool keyPressed(Node* root, KeyCode code);
    bool keyReleased(Node* root, KeyCode code);
    /// True while a finger is down.
    bool isTouchActive() const { return touchActive_; }

private:
    static bool canReceive(Node* node);
    void compact();

    std::vector<RefPtr<EventListenerTouchOneByOne>> touchListeners_;
    std::vector<RefPtr<EventListenerKeyboard>> keyListeners_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimants_;
    Touch touch_;
    bool touchActive_ = false;
    int nextTouchId_ = 0;
    int dispatching_ = 0;
};

} // namespace engine
