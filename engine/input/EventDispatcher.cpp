/*
 * Routes touches and keys to listeners in reverse draw order. touchBegan offers a touch and
 * records in claimants_ the listeners that accept it; moves and the end or cancel go to that list
 * alone, without walking the tree again. Removal only marks a listener, and compact erases the
 * marked ones once dispatching_ is back at zero, so the lists do not shrink under a running
 * dispatch.
 */
#include "input/EventDispatcher.h"

#include "input/Event.h"
#include "scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node) return;
    // Set before the search below, so adding a listener that is already listed moves it to the new
    // node and keeps its place instead of making a second entry.
    listener->node_ = node;
    listener->removed_ = false;
    // Removed and added again during one dispatch: it is still in the list, just alive again.
    for (const auto& l : touchListeners_) {
        if (l.get() == listener) return;
    }
    touchListeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listener->removed_ = false;
    // Removed and added again during one dispatch: it is still in the list, just alive again.
    for (const auto& l : keyListeners_) {
        if (l.get() == listener) return;
    }
    keyListeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    for (auto& l : touchListeners_) {
        if (l.get() == listener) l->removed_ = true;
    }
    compact();
}

void EventDispatcher::removeEventListener(EventListenerKeyboard* listener) {
    for (auto& l : keyListeners_) {
        if (l.get() == listener) l->removed_ = true;
    }
    compact();
}

// Listeners hold their node as a plain pointer, so this has to run before the node is destroyed.
void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& l : touchListeners_) {
        if (l->node_ == node) l->removed_ = true;
    }
    for (auto& l : keyListeners_) {
        if (l->node_ == node) l->removed_ = true;
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : touchListeners_) l->removed_ = true;
    for (auto& l : keyListeners_) l->removed_ = true;
    compact();
}

void EventDispatcher::compact() {
    // A callback can start another dispatch, so this is a counter and not a flag: only the
    // outermost dispatch, on its way out, gets past this line.
    if (dispatching_ > 0) return;
    std::erase_if(touchListeners_, [](const auto& l) { return l->removed_; });
    std::erase_if(keyListeners_, [](const auto& l) { return l->removed_; });
    std::erase_if(claimants_, [](const auto& l) { return l->removed_; });
}

bool EventDispatcher::canReceive(Node* node) {
    if (!node->isRunning() || node->isPaused()) return false;
    // Visibility is checked up to the root, but running and paused only on the node itself.
    for (Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

namespace {

// The listeners of `root`'s tree, top-most first: reverse draw order, and for one node the
// listener added last first.
template <class L>
std::vector<RefPtr<L>> inTouchOrder(Node* root, const std::vector<RefPtr<L>>& listeners) {
    std::unordered_map<Node*, std::vector<RefPtr<L>>> byNode;
    for (const auto& l : listeners) {
        if (!l->isRemoved() && l->isEnabled()) byNode[l->getNode()].push_back(l);
    }
    std::vector<RefPtr<L>> ordered;
    if (byNode.empty() || !root) return ordered;
    // Listeners whose node is outside the tree of root are never reached by the walk and so get
    // nothing.
    root->walkInDrawOrder([&](Node* n) {
        auto it = byNode.find(n);
        if (it != byNode.end()) ordered.insert(ordered.end(), it->second.begin(), it->second.end());
    });
    // If A, with listeners a1 and a2, is drawn before B, with b1, the walk yields a1, a2, b1 and
    // the reversal b1, a2, a1.
    std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

} // namespace

void EventDispatcher::touchBegan(Node* root, Vec2 location) {
    // A new touch while one is active first cancels the old one, so its claimants are told before
    // their list is cleared.
    if (touchActive_) touchCancelled();
    touch_.begin(nextTouchId_++, location);
    touchActive_ = true;
    claimants_.clear();
    ++dispatching_;
    Event event;
    for (const auto& l : inTouchOrder(root, touchListeners_)) {
        // Checked again although the list was filtered, because an earlier callback may have
        // removed, disabled or hidden this listener.
        if (l->removed_ || !l->isEnabled() || !canReceive(l->node_) || !l->onTouchBegan) continue;
        if (l->onTouchBegan(&touch_, &event)) {
            // Recorded before the stop check, so a listener that both claims the touch and stops
            // the event still gets its moves and end.
            claimants_.push_back(l);
            if (l->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::touchMoved(Vec2 location) {
    if (!touchActive_) return;
    touch_.moveTo(location);
    ++dispatching_;
    Event event;
    // Walks a copy, since a callback may end or cancel the touch and so empty claimants_. Enabled
    // state and visibility are not asked again: a claim holds until the touch is over.
    for (auto l : std::vector(claimants_)) {
        if (!l->removed_ && l->onTouchMoved) l->onTouchMoved(&touch_, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::touchEnded(Vec2 location) {
    if (!touchActive_) return;
    touch_.moveTo(location);
    // The touch is closed and its claimants taken out before any callback runs, so a callback that
    // calls touchCancelled returns at once and nobody gets both an end and a cancel.
    touchActive_ = false;
    auto claimants = std::move(claimants_);
    claimants_.clear();
    ++dispatching_;
    Event event;
    for (const auto& l : claimants) {
        if (!l->removed_ && l->onTouchEnded) l->onTouchEnded(&touch_, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::touchCancelled() {
    if (!touchActive_) return;
    touchActive_ = false;
    auto claimants = std::move(claimants_);
    claimants_.clear();
    ++dispatching_;
    Event event;
    for (const auto& l : claimants) {
        // Stopping the event has no effect here, so the claimants further down still learn that
        // the touch is gone.
        if (!l->removed_ && l->onTouchCancelled) l->onTouchCancelled(&touch_, &event);
    }
    --dispatching_;
    compact();
}

bool EventDispatcher::keyPressed(Node* root, KeyCode code) {
    ++dispatching_;
    Event event;
    for (const auto& l : inTouchOrder(root, keyListeners_)) {
        if (!l->removed_ && canReceive(l->node_) && l->onKeyPressed) l->onKeyPressed(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
    return event.isStopped();
}

// The order is worked out afresh from the current tree, so a release can reach a listener that
// never got the press.
bool EventDispatcher::keyReleased(Node* root, KeyCode code) {
    ++dispatching_;
    Event event;
    for (const auto& l : inTouchOrder(root, keyListeners_)) {
        if (!l->removed_ && canReceive(l->node_) && l->onKeyReleased) l->onKeyReleased(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
    return event.isStopped();
}

} // namespace engine
