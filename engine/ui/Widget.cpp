// Widget: touch claiming and phases, enabled and bright state, and the tree look-ups.
#include "ui/Widget.h"
#include "base/Create.h"

#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace engine::ui {

// Adds touch handling to a scene node. Entering the scene registers a listener whose calls reach
// the handle methods; these check whether the widget can take the touch, update the highlight and
// report a phase to the one callback through fire. Leaving the scene removes the listener. press
// sends Began and Ended through the same path without a finger, and the free functions search a
// node tree for widgets.
Widget* Widget::create() {
    return initAndAutorelease(new Widget());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- state ------------------------------------------------------------------------------------

void Widget::addTouchEventListener(TouchCallback callback) {
    callback_ = std::move(callback);
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // A touch already claimed goes on, but its end is then reported as Canceled, since
    // canTakeTouches fails.
    if (!enabled) highlighted_ = false;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    // Updates the listener in use; without one, attachListener passes the stored value on at the
    // next entry.
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setSizeFollowsPicture(bool follow) {
    sizeFollowsPicture_ = follow;
    adaptSizeToPicture();
}

void Widget::adaptSizeToPicture() {
    if (!sizeFollowsPicture_) return;
    Size s = mainPictureSize();
    // An empty size means no picture is loaded, and the widget then keeps the size it had.
    if (s.width > 0 && s.height > 0) setContentSize(s);
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform world = getNodeToWorldTransform();
    // A zero determinant has no inverse, so this test must come before inverted().
    if (world.a * world.d - world.b * world.c == 0) return false; // scaled to nothing
    Vec2 local = world.inverted().apply(worldPoint);
    const Size& s = getContentSize();
    // Testing in local space accounts for scale and rotation: a 100 by 40 widget at scale 2 is hit
    // over 200 by 80.
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool Widget::insideClippingAncestors(Vec2 worldPoint) const {
    // Starts at the parent, as a panel's own clipping limits only what is inside it. Nodes that
    // are not widgets are passed over and the walk goes on.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canTakeTouches() const {
    return touchEnabled_ && enabled_ && isRunning() && isAncestorsVisible();
}

// --- touch ------------------------------------------------------------------------------------

void Widget::onEnter() {
    Node::onEnter();
    attachListener();
}

void Widget::onExit() {
    detachListener();
    highlighted_ = false;
    Node::onExit();
}

// A fresh listener per entry: one detached during a dispatch stays marked removed, so re-entering
// the scene from inside a touch callback never delivers an event twice.
void Widget::attachListener() {
    // Keeps at most one listener per widget; overwriting listener_ alone would leave the earlier
    // one registered.
    detachListener();
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow_);
    // The lambdas hold a plain pointer to the widget, so onExit has to detach the listener.
    l->onTouchBegan = [this](Touch* t, Event*) { return handleTouchBegan(t->getLocation()); };
    l->onTouchMoved = [this](Touch* t, Event*) { handleTouchMoved(t->getLocation()); };
    l->onTouchEnded = [this](Touch* t, Event*) { handleTouchEnded(t->getLocation()); };
    l->onTouchCancelled = [this](Touch*, Event*) { handleTouchCancelled(); };
    listener_ = l;
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
}

void Widget::detachListener() {
    if (!listener_) return;
    Director::instance().getEventDispatcher().removeEventListener(listener_.get());
    listener_.reset();
}

bool Widget::handleTouchBegan(Vec2 location) {
    // Returning false leaves the touch unclaimed, and the positions of the previous touch stay as
    // they were.
    if (!canTakeTouches() || !hitTest(location) || !insideClippingAncestors(location)) return false;
    touchBegan_ = touchMoved_ = touchEnded_ = location;
    highlighted_ = true;
    fire(TouchEventType::Began);
    return true;
}

void Widget::handleTouchMoved(Vec2 location) {
    touchMoved_ = location;
    // Worked out anew on each move: sliding off drops the highlight and sliding back restores it,
    // while Moved is sent either way.
    highlighted_ = canTakeTouches() && hitTest(location) && insideClippingAncestors(location);
    fire(TouchEventType::Moved);
}

void Widget::handleTouchEnded(Vec2 location) {
    touchEnded_ = location;
    bool inside = canTakeTouches() && hitTest(location) && insideClippingAncestors(location);
    // Cleared before fire, so the callback already sees the widget released.
    highlighted_ = false;
    fire(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::handleTouchCancelled() {
    highlighted_ = false;
    fire(TouchEventType::Canceled);
}

bool Widget::press() {
    if (!canTakeTouches()) return false;
    // fire holds the widget only during its own call; this reference covers the gap between Began
    // and Ended.
    RefPtr<Widget> keep(this);
    Size size = getContentSize();
    // All three positions become the centre: local 50, 20 for a 100 by 40 widget, turned into
    // world space.
    touchBegan_ = touchMoved_ = touchEnded_ = convertToWorldSpace({size.width / 2, size.height / 2});
    fire(TouchEventType::Began);
    fire(TouchEventType::Ended);
    return true;
}

void Widget::fire(TouchEventType type) {
    if (!callback_) return;
    RefPtr<Widget> keep(this);      // the callback may remove this widget from its tree
    TouchCallback call = callback_; // or replace itself
    call(this, type);
}

// --- look-up ----------------------------------------------------------------------------------

namespace {

template <class Match> Widget* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    // The node is tested before its children, so among several matches a parent wins over its
    // descendants.
    if (auto* w = dynamic_cast<Widget*>(node); w && match(w)) return w;
    for (Node* child : node->getChildren()) {
        if (Widget* found = seek(child, match)) return found;
    }
    return nullptr;
}

} // namespace

Widget* seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* seekWidgetByTag(Node* root, int tag) {
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

} // namespace engine::ui
