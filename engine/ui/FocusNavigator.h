// Key and pad navigation between the buttons of the running scene.
//
// Installed once (install), it takes the keys no listener stopped: the arrows (and WASD, the
// d-pad and the left stick, which arrive as the arrows) and Tab move the focus between the
// buttons that a touch could press now (visible with their ancestors, touch-enabled, enabled and
// running), in reading order: top to bottom, left to right within a row. Enter and Space (pad A)
// press the focused button (on the key's press) through its touch callback, as a tap on it
// would. Back is the
// scenes' own (their key listeners take Escape and pad B). The first move or confirm only shows
// the focus, on the first button for Down, Right, Tab and confirm, on the last for Up and Left.
// A frame around the focused button shows where the focus is.
#pragma once

#include "base/WeakPtr.h"
#include "input/KeyCode.h"
#include "scene/DrawNode.h"
#include "ui/Widget.h"

#include <vector>

namespace engine::ui {

class FocusNavigator {
public:
    static FocusNavigator& shared();
    /// Takes the unhandled keys of the director from now on.
    static void install();

    /// The buttons of `root`'s tree that can take a touch now, in reading order.
    static std::vector<Widget*> focusOrder(Node* root);

    /// A key that no listener of the running scene `root` stopped; true when it moved the focus
    /// or pressed a button.
    bool handleKey(Node* root, KeyCode meaning, bool pressed);
    /// The focused widget, or null.
    Widget* focused() const { return focused_.get(); }
    /// Drops the focus (and its frame).
    void clear();

private:
    void focus(Widget* widget);
    WeakPtr<Widget> focused_;
    WeakPtr<DrawNode> frame_;
};

} // namespace engine::ui
