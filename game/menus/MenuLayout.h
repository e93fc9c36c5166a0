// What every menu scene repeats: loading its layout onto itself, looking widgets up by name,
// wiring a button's handler, the button sound and the Back key.
#pragma once

#include "input/KeyCode.h"
#include "ui/Button.h"
#include "ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class Node;
class Ref;
} // namespace engine

class MenuLayout {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// Loads layout `file` and adds its root to `owner` at `z`; null when the file is missing or
    /// broken (the reader has named the file and the reason).
    static engine::ui::Widget* load(engine::Node* owner, const std::string& file, int z = 0);

    /// The widget called `name` under `root`, as a `W`; null when there is none of that kind.
    template <class W = engine::ui::Widget> static W* find(engine::Node* root, const std::string& name) {
        return root ? dynamic_cast<W*>(engine::ui::seekWidgetByName(root, name)) : nullptr;
    }

    /// Sets `handler` of `self` as the touch callback of `button` (every touch event reaches it).
    template <class T>
    static engine::ui::Widget* wire(engine::ui::Widget* button, T* self, void (T::*handler)(engine::Ref*, TouchType)) {
        if (button)
            button->addTouchEventListener(
                [self, handler](engine::Ref* sender, TouchType type) { (self->*handler)(sender, type); });
        return button;
    }
    /// The same for the button called `name` under `root`; returns it (null when missing).
    template <class T>
    static engine::ui::Button* wire(engine::Node* root, const std::string& name, T* self,
                                    void (T::*handler)(engine::Ref*, TouchType)) {
        auto* button = find<engine::ui::Button>(root, name);
        wire(static_cast<engine::ui::Widget*>(button), self, handler);
        return button;
    }

    /// Moves `widget` out of its parent onto `owner` at `z`, keeping its place on screen.
    static void moveOnto(engine::ui::Widget* widget, engine::Node* owner, int z);

    /// "sound/button.mp3", when the sound is on.
    static void playButtonSound();
    /// Looping `file` as the background music, when the sound is on.
    static void playMusic(const std::string& file);

    /// Calls `onBack` when the Back key (Escape, pad B) is released while `owner` runs.
    static void onBackKey(engine::Node* owner, std::function<void()> onBack);
    /// Calls `handler` with every key released while `owner` runs.
    static void onKeyReleased(engine::Node* owner, std::function<void(engine::KeyCode, engine::Event*)> handler);

    /// `pattern` with its one "%d" filled with `n` ("tiao%d", 3 gives "tiao3").
    static std::string numbered(const char* pattern, int n);
};
