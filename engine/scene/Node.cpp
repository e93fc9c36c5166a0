/*
 * Implements a tree of reference-counted nodes: each parent retains its children, while the link
 * back to the parent is a plain pointer. Entering and leaving the running tree spreads from a node
 * to its children and resumes or pauses its timers and actions, which live in the Director's
 * scheduler and action manager, keyed by the node. Child order and the local matrix are computed
 * lazily behind flags, so code that changes their inputs must set the flag. Drawing walks the
 * sorted children and hands world transform, opacity and colour down by value.
 */
#include "scene/Node.h"
#include "base/Create.h"

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Shared by all nodes. addChild and reorderChild each take the next value, which settles the order
// between siblings of equal z.
uint64_t gArrivalCounter = 0;

Scheduler& scheduler() { return Director::instance().getScheduler(); }
ActionManager& actions() { return Director::instance().getActionManager(); }

} // namespace

Node* Node::create() {
    return initAndAutorelease(new Node());
}

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    // Children were retained by us; they lose their parent first so none points back here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Scheduled callbacks capture this node as a raw pointer, so its entries must be gone before
    // the memory is.
    scheduler().unscheduleAllForTarget(this);
    actions().removeAllActionsFromTarget(this);
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
}

// --- children ---------------------------------------------------------------------------------

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        logError("Node::addChild: a node cannot be its own child");
        return;
    }
    // This reference is given back in detachChild, or in the destructor if the child is still
    // attached then.
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = ++gArrivalCounter;
    children_.push_back(child);
    childrenSorted_ = false;
    // The child enters only after it is linked and listed, so its hooks can already use getParent
    // and getScene. Under a parent that is not running, the hooks wait for the parent's own
    // onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    child->name_ = name;
    // The child keeps the tag it had; only its name and z are set here.
    addChild(child, localZ, child->tag_);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop the last other reference.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Exit hooks and cleanup run while the child is still linked, so they can reach its parent and
    // scene. The link and our reference are dropped afterwards.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // A child removed while one of its own callbacks runs must outlive that callback.
    child->retain();
    // The extra retain is balanced by the release pool, which delays the child's destruction past
    // detachChild's own release.
    child->autorelease();
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) {
        // Taking the last child means the erase shifts no other elements. Going through the
        // virtual removeChild lets an override see the removals.
        removeChild(children_.back(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZ;
    // A fresh arrival number is taken even if z stays the same: with A (arrival 1) and B (arrival
    // 2) both at z 0, reordering A to 0 puts it after B.
    child->arrival_ = ++gArrivalCounter;
    childrenSorted_ = false;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to do this, because its list needs a new sort. Without a parent the value
        // is just stored, and addChild(child) uses it later.
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

// Sorts only when a child was added or reordered since the last sort; const getters may call it
// because the list and flag are mutable. For example (z 1, arrival 5), (z 0, arrival 7), (z 0,
// arrival 6) becomes arrivals 6, 7, 5.
void Node::sortChildren() const {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators, which is why the lifecycle methods below copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Looks at direct children only; if several share the tag, the first in draw order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor may be an ordinary node in a detached tree; the cast then gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- properties -------------------------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    size_ = size;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// --- transforms -------------------------------------------------------------------------------

// Local point p maps to: position + R(rotation) · S(scale) · (p − anchorInPoints).
// Rotation is clockwise in degrees, so with y up it is a rotation by −rotation.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    // Unrotated nodes get exactly 1 and 0; negating a zero angle would otherwise send a negative
    // zero through the sine.
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    // Ignoring the anchor also moves the pivot: scale and rotation then act around the content's
    // origin.
    Vec2 ap = ignoreAnchor_ ? Vec2{} : getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor lands on position_. With size 100 x 50, anchor (0.5, 0.5), scale 2
    // and position (200, 100), ap is (50, 25) and the translation is (100, 50); the anchor maps to
    // 100 + 2 * 50 = 200 and 50 + 2 * 25 = 100.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

// Applies the node's own transform first, then each ancestor's up to the root. The product is not
// cached, so each call walks the whole parent chain.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

// --- lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their hooks enters at once and
    // new timers here start unpaused.
    running_ = true;
    if (!paused_) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
    for (Node* child : std::vector<Node*>(getChildren())) {
        // The loop runs over a copy because hooks may change the list. The checks skip a child
        // that an earlier hook took away, or one that was removed and added again and so has
        // already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    running_ = false;
    // Paused, not removed: a node that enters again carries on with its timers and actions, unless
    // cleanup ran in between.
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    // Children are cleaned up but stay attached; detaching is left to the caller.
    for (Node* child : std::vector<Node*>(children_)) child->cleanup();
}

// --- scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // Every timer and update marks the frame changed (what it does may show), unless the node
    // knows this update changes nothing.
    scheduler().scheduleUpdate(
        this,
        [this](float dt) {
            // Asked before update runs, since update may change the answer.
            if (!isUpdateIdle()) Director::instance().markFrameChanged();
            update(dt);
        },
        !running_ || paused_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat, float delay) {
    // The wrapper owns the callback and marks the frame before calling it, so a timer's effect
    // gets drawn.
    auto marked = [fn = std::move(fn)](float dt) {
        Director::instance().markFrameChanged();
        fn(dt);
    };
    scheduler().schedule(this, key, std::move(marked), interval, repeat, delay, !running_ || paused_);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Repeat 0 means no run after the first one.
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
    // Applied again after the removal, to keep the rule that a node off stage or paused has its
    // scheduler target paused.
    if (!running_ || paused_) scheduler().pauseTarget(this);
}

void Node::pause() {
    // Affects this node alone; its children's timers and actions go on. The flag outlasts leaving
    // and entering, so onEnter does not resume a paused node.
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Off stage only the flag is cleared, and the next onEnter does the resuming.
    if (running_) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node::runAction: null action");
        return nullptr;
    }
    // An action given to a node that is off stage or paused is added paused and waits for onEnter
    // or resume.
    actions().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); if (!running_ || paused_) actions().pauseTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// --- drawing ----------------------------------------------------------------------------------

// A node's displayed opacity and colour are its own times what its parent passes down; a parent
// passes its displayed values only when it cascades them, else full opacity and white.
RenderState Node::childState(const RenderState& parent) const {
    RenderState s;
    s.world = getNodeToParentTransform().concat(parent.world);
    // The product is computed as int and rounded down: 128 under 128 gives 16384 / 255 = 64, while
    // 255 under 255 stays 255.
    s.opacity = static_cast<uint8_t>(opacity_ * parent.opacity / 255);
    s.color = {static_cast<uint8_t>(color_.r * parent.color.r / 255), static_cast<uint8_t>(color_.g * parent.color.g / 255),
               static_cast<uint8_t>(color_.b * parent.color.b / 255)};
    return s;
}

void Node::visit(Renderer& renderer, const RenderState& parent) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    RenderState state = childState(parent);
    RenderState down = state;
    // Only the copy for the children is reset; the node itself still draws with state. The world
    // transform passes down in either case.
    if (!cascadeOpacity_) down.opacity = 255;
    if (!cascadeColor_) down.color = Color3B::white();
    sortChildren();
    size_t i = 0;
    // The index carries over between the loops. With children at z -1, 0 and 2, the first loop
    // stops at i = 1, the node draws itself, and the second loop takes the other two.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, down);
    draw(renderer, state);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, down);
}

void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!visible_) return;
    sortChildren();
    // fn may add or remove children, so the walk uses a copy; such changes to this list show only
    // in a later walk.
    std::vector<Node*> kids = children_;
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->walkInDrawOrder(fn);
    fn(this);
    for (; i < kids.size(); ++i) kids[i]->walkInDrawOrder(fn);
}

} // namespace engine
