// A labelled box button for the panels of practice and replays: a coloured rectangle with a
// line of text (or two), acting when a touch that began on it ends on it, or when keys focus and
// press it.
#pragma once

#include "base/Color4B.h"
#include "ui/Button.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}

class TextButton {
public:
    /// A button named `name` of `size` centred at `at` in `parent`, showing `text` ("\n" for a
    /// second line) on `colour`; `onPress` runs when it is pressed.
    static engine::ui::Button* create(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                                      engine::Size size, engine::Color4B colour, std::function<void()> onPress,
                                      float fontSize = 20);
    /// The button's label (to change its text).
    static engine::Label* label(engine::ui::Button* button);
};
