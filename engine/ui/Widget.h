// The base of every UI widget loaded from a layout: name and tag, touch handling, enabled and
// bright state, and the look-up helpers over a widget tree.
//
// Touch: a widget takes part in the engine's touch dispatch while it is in the running scene. A
// touch that begins inside a widget that is touch-enabled, enabled and visible (with all its
// ancestors, and inside every clipping panel above it) is claimed, and swallowed unless
// setSwallowTouches(false). The callback then receives Began, one Moved per move, and at the end
// Ended when the finger lifts inside the widget while it is still touch-enabled, enabled and
// visible, else Canceled (also when the engine cancels the touch). While the finger is down and
// inside, the widget is highlighted (a button shows its pressed picture). A widget that leaves
// the scene during a touch receives nothing more.
#pragma once

#include "base/RefPtr.h"
#include "input/EventListenerTouchOneByOne.h"
#include "scene/Node.h"

#include <functional>
#include <string>

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    /// `sender` is the widget; it stays alive for the whole call.
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    /// A plain container widget handed to the release pool.
    static Widget* create();
    bool init() override;

    // --- touch --------------------------------------------------------------------------------
    /// Sets the one touch callback (replaces the previous one; an empty function removes it).
    void addTouchEventListener(TouchCallback callback);
    /// Whether touches are claimed at all (on by default for buttons only).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget claims no touch and shows its disabled look.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Look only: a widget that is not bright shows its disabled look but still takes touches.
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    /// True while a claimed finger is down inside the widget.
    bool isHighlighted() const { return highlighted_; }
    /// When on (the default), a claimed touch is hidden from every listener below.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }

    /// Presses the widget as a tap on it would (Began, then Ended, through the touch callback),
    /// when it can take a touch now; false when it cannot. Keys and pads confirm this way.
    bool press();
    /// Whether key focus is on the widget (a focused button shows its pressed look).
    void setFocused(bool focused) { focused_ = focused; }
    bool isFocused() const { return focused_; }
    /// True when the widget would claim a touch now: touch-enabled, enabled, running and visible.
    bool canTakeTouches() const;

    /// True when `worldPoint` (design points) lies inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when this widget and every ancestor are visible.
    bool isAncestorsVisible() const;
    /// Where the current or last touch began, last moved and ended (design points).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    // --- size ---------------------------------------------------------------------------------
    /// When on (the default for pictured widgets), the content size follows the main picture
    /// each time one loads; when off the pictures are stretched to the content size.
    void setSizeFollowsPicture(bool follow);
    bool isSizeFollowsPicture() const { return sizeFollowsPicture_; }

    /// True for panels that clip their children (touches outside them miss the children too).
    virtual bool isClippingEnabled() const { return false; }

    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "Widget"; }

protected:
    Widget() = default;
    /// The size of the picture the content size follows; zero when there is none.
    virtual Size mainPictureSize() const { return {}; }
    /// Resizes to the main picture when the size follows it and the picture is loaded.
    void adaptSizeToPicture();

private:
    bool handleTouchBegan(Vec2 location);
    void handleTouchMoved(Vec2 location);
    void handleTouchEnded(Vec2 location);
    void handleTouchCancelled();
    bool insideClippingAncestors(Vec2 worldPoint) const;
    void fire(TouchEventType type);
    void attachListener();
    void detachListener();

    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool focused_ = false;
    bool swallow_ = true;
    bool sizeFollowsPicture_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

/// The first widget named `name` in `root`'s tree (root included), depth first in draw order; null
/// when none. The result is owned by the tree.
Widget* seekWidgetByName(Node* root, const std::string& name);
/// The first widget whose tag is `tag` in `root`'s tree (root included), as above.
Widget* seekWidgetByTag(Node* root, int tag);

} // namespace engine::ui
