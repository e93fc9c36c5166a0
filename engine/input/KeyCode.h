// Key codes delivered to keyboard listeners.
#pragma once

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6, ///< Android Back; Escape and Backspace on desktop
    Menu = 15,
    Enter = 35,
    Space = 59,
    F12 = 101,
};

} // namespace engine
