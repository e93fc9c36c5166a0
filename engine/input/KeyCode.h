// Key codes delivered to keyboard listeners, and where each came from.
//
// Keys of a game controller have codes of their own (Pad...), so that a recording names the
// button pressed. Listeners receive what a key means (keyMeaning): pad B is Back, pad A is
// Enter, the d-pad and the left stick are the arrows; the other pad buttons stay as they are.
#pragma once

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6, ///< Android Back; Escape and Backspace on desktop
    Menu = 15,
    Enter = 35,
    Space = 59,
    // Function keys (F1 would be 90). F3 to F6 belong to the developer overlay (DevOverlay) and
    // never reach listeners; F12 takes a screenshot in the window.
    F3 = 92,
    F4,
    F5,
    F6,
    F12 = 101,
    // Desktop keys. WASD arrive as the arrows.
    Up = 200,
    Down,
    Left,
    Right,
    Tab,
    P,
    V,
    X,
    Z,
    C,
    // Game controller buttons; the left stick arrives as the d-pad.
    PadA = 300,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadSelect,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
};

/// True for the buttons of a game controller.
constexpr bool isPadKey(KeyCode code) {
    return int(code) >= int(KeyCode::PadA);
}

/// What `code` means to a listener: pad B is Back, pad A Enter, the pad's directions the arrows;
/// every other code means itself.
constexpr KeyCode keyMeaning(KeyCode code) {
    switch (code) {
    case KeyCode::PadA:
        return KeyCode::Enter;
    case KeyCode::PadB:
        return KeyCode::Back;
    case KeyCode::PadUp:
        return KeyCode::Up;
    case KeyCode::PadDown:
        return KeyCode::Down;
    case KeyCode::PadLeft:
        return KeyCode::Left;
    case KeyCode::PadRight:
        return KeyCode::Right;
    default:
        return code;
    }
}

/// Which kind of device gave the last input.
enum class InputDevice { Touch, Keyboard, Pad };

} // namespace engine
