// The scene-graph node: transform, children, schedules, actions and the enter/exit lifecycle.
//
// Lifecycle: when a node joins a running tree, onEnter runs parent first, then its children;
// onEnterTransitionDidFinish follows the same order once the scene's transition (if any) ended;
// onExitTransitionDidStart and onExit run children first, then the parent. A node that is not
// running keeps its timers and actions paused. cleanup() stops its timers and actions for good.
#pragma once

#include "base/AffineTransform.h"
#include "base/Color3B.h"
#include "base/Rect.h"
#include "base/Ref.h"
#include "sched/Scheduler.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

/// What a node passes down while drawing: its world transform and displayed opacity and colour.
struct RenderState {
    AffineTransform world;
    uint8_t opacity = 255;
    Color3B color;
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new node handed to the release pool.
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- children ----------------------------------------------------------------------------
    /// Adds and retains `child`, ordered by `localZ` then by arrival. A child that already has a
    /// parent is refused with a message.
    virtual void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    void addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : kInvalidTag); }
    void addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }
    /// Removes `child`; with `cleanup` its timers and actions (and its subtree's) stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Safe from inside the node's own callbacks: the node lives until the callback returns.
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    /// Changes a child's z; it moves behind later arrivals of the same z.
    void reorderChild(Node* child, int localZ);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in draw order (sorted by z, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    // --- properties --------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);

    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    /// Normalized: (0, 0) bottom-left of the content, (1, 1) top-right.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    /// The anchor in points.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& size);
    /// When set, the node's origin is at its anchor (layers and scenes ignore the anchor).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The common scale; meaningful when x and y agree.
    float getScale() const { return scaleX_; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s);
    void setScale(float sx, float sy);
    /// Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    /// When on, children draw with this node's opacity (colour) multiplied in; off by default.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- transforms --------------------------------------------------------------------------
    /// From this node's space to its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    /// From this node's space to the scene's (world) space.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    /// As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    /// The axis-aligned box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- lifecycle ---------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops this node's (and its subtree's) timers and actions and removes its input listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling --------------------------------------------------------------------------
    /// Per-frame update(dt) from the next frame on.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    /// Whether this frame's update() would change nothing on screen, so it need not mark the frame
    /// changed (an idle screen is then not drawn again). Conservative default: false.
    virtual bool isUpdateIdle() const { return false; }

    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    /// Member-function forms: the member itself is the key, so `unschedule(&T::fn)` finds it.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, fn](float dt) { (self->*fn)(dt); }, memberKey(fn), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, fn](float dt) { (self->*fn)(dt); }, delay, memberKey(fn));
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(memberKey(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(memberKey(fn)); }

    /// Suspends this node's timers, actions and input listeners; resume() restarts exactly those.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- actions -----------------------------------------------------------------------------
    /// Starts `action` on this node (retained until it ends); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing -----------------------------------------------------------------------------
    /// Draws this node and its subtree: children of negative z, itself, then the others.
    virtual void visit(Renderer& renderer, const RenderState& parent);
    /// Draws this node's own content; `state` is its world transform and displayed look.
    virtual void draw(Renderer& renderer, const RenderState& state) {}
    /// Calls `fn` on this node and every descendant in draw order (a node before children >= 0).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

    /// Short name of the node's class, for state dumps and messages.
    virtual const char* className() const { return "Node"; }
    /// Free slot for the owner.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    /// The key under which member-function timers are scheduled.
    template <class F>
    static std::string memberKey(F fn) {
        std::string key(sizeof(fn) + 1, '\0');
        key[0] = '#';
        std::memcpy(key.data() + 1, &fn, sizeof(fn));
        return key;
    }

protected:
    Node();
    void markTransformDirty() { transformDirty_ = true; }
    RenderState childState(const RenderState& parent) const;
    void sortChildren() const;

private:
    void detachChild(Node* child, size_t index, bool cleanup);

    // Hot fields first: a move writes the position and the dirty flag, which sit side by side so
    // that a step touches one cache line (two only when the node starts late in a line).
    Vec2 position_;
    mutable bool transformDirty_ = true;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool ignoreAnchor_ = false;
    mutable bool childrenSorted_ = true;
    Vec2 anchor_;
    Size size_;
    mutable AffineTransform transform_;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    int tag_ = kInvalidTag;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    std::string name_;
    void* userData_ = nullptr;
};

} // namespace engine
