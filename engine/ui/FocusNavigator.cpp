/*
 * Moves a single focus between the buttons of a node tree by key and presses the focused one. Each
 * navigation or confirm key makes handleKey rebuild the reading order with focusOrder, find the
 * focused widget in it, and then either press that widget or hand a neighbour to focus. No order
 * is kept between keys, so buttons that appear, move or vanish are picked up by the next key. The
 * focused widget and its frame are held by weak pointers, so the navigator does not keep them
 * alive.
 */
#include "ui/FocusNavigator.h"

#include "director/Director.h"
#include "scene/DrawNode.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

FocusNavigator& FocusNavigator::shared() {
    static FocusNavigator navigator;
    return navigator;
}

void FocusNavigator::install() {
    Director::instance().setUnhandledKeyHandler(
        [](Scene* running, KeyCode meaning, bool pressed) { shared().handleKey(running, meaning, pressed); });
}

std::vector<Widget*> FocusNavigator::focusOrder(Node* root) {
    struct Entry {
        Widget* widget;
        Rect box;
    };
    std::vector<Entry> found;
    if (!root) return {};
    root->walkInDrawOrder([&](Node* n) {
        auto* button = dynamic_cast<Button*>(n);
        if (!button || !button->canTakeTouches()) return;
        Size size = button->getContentSize();
        Vec2 a = button->convertToWorldSpace({0, 0}), b = button->convertToWorldSpace({size.width, size.height});
        // Mirrored scales can swap the two corners, so min and fabs keep the origin at the lower
        // left and the size non-negative.
        found.push_back({button, Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y))});
    });
    // Rows: two buttons share a row when their vertical centres are closer than half the lower
    // one's height; rows go top to bottom, a row left to right.
    auto centreY = [](const Entry& e) { return e.box.origin.y + e.box.size.height / 2; };
    // World y grows upwards, so descending centres give top to bottom. The row grouping below
    // relies on this order.
    std::stable_sort(found.begin(), found.end(), [&](const Entry& l, const Entry& r) { return centreY(l) > centreY(r); });
    std::vector<std::vector<Entry>> rows;
    for (const Entry& e : found) {
        if (!rows.empty()) {
            // Compared with the row's first button, not the previous one, so a slanting line
            // cannot chain into one row. With heights of 40 and centres 100, 85 and 70, the second
            // joins (15 < 20) and the third starts a new row (30).
            const Entry& first = rows.back().front();
            float tolerance = std::min(first.box.size.height, e.box.size.height) / 2;
            if (std::fabs(centreY(first) - centreY(e)) < std::max(tolerance, 1.0f)) {
                rows.back().push_back(e);
                continue;
            }
        }
        rows.push_back({e});
    }
    std::vector<Widget*> order;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Entry& l, const Entry& r) { return l.box.origin.x < r.box.origin.x; });
        for (const Entry& e : row) order.push_back(e.widget);
    }
    return order;
}

// Safe to call with nothing focused. The frame is a child of the widget, so it has to be detached
// here or it would stay visible there.
void FocusNavigator::clear() {
    if (Widget* old = focused_.get()) old->setFocused(false);
    if (DrawNode* frame = frame_.get()) frame->removeFromParent();
    focused_ = nullptr;
    frame_ = nullptr;
}

void FocusNavigator::focus(Widget* widget) {
    clear();
    if (!widget) return;
    focused_ = widget;
    widget->setFocused(true);
    Size s = widget->getContentSize();
    DrawNode* frame = DrawNode::create();
    const Color4B yellow{255, 220, 40, 255};
    // The corners are in the widget's own space, 4 units outside its content box, so the frame
    // follows the widget as it moves.
    Vec2 corners[4] = {{-4, -4}, {s.width + 4, -4}, {s.width + 4, s.height + 4}, {-4, s.height + 4}};
    for (int i = 0; i < 4; ++i) frame->drawLine(corners[i], corners[(i + 1) % 4], 3, yellow);
    widget->addChild(frame, 1000);
    frame_ = frame;
}

bool FocusNavigator::handleKey(Node* root, KeyCode meaning, bool pressed) {
    bool move = meaning == KeyCode::Up || meaning == KeyCode::Down || meaning == KeyCode::Left || meaning == KeyCode::Right ||
                meaning == KeyCode::Tab;
    bool confirm = meaning == KeyCode::Enter || meaning == KeyCode::Space;
    if (!move && !confirm) return false;
    std::vector<Widget*> order = focusOrder(root);
    Widget* current = focused_.get();
    auto at = std::find(order.begin(), order.end(), current);
    // Has to come before front() and back() below, which need a non-empty order. It runs on key
    // releases too, so the focus is dropped then as well.
    if (order.empty()) {
        clear();
        return false;
    }
    if (!pressed) return false;
    bool backwards = meaning == KeyCode::Up || meaning == KeyCode::Left;
    if (at == order.end()) {
        // Nothing focused here yet (or the focused button went): the first key shows the focus.
        focus(backwards ? order.back() : order.front());
        return true;
    }
    if (confirm) return current->press();
    ptrdiff_t index = at - order.begin();
    ptrdiff_t n = ptrdiff_t(order.size());
    // Wraps at both ends. With n = 3, going back from index 0 gives (0 + 2) % 3 = 2, and going on
    // from index 2 gives 3 % 3 = 0. Adding n - 1 rather than subtracting 1 keeps the remainder
    // from going negative.
    focus(order[size_t((index + (backwards ? n - 1 : 1)) % n)]);
    return true;
}

} // namespace engine::ui
