/*
 * Folds SDL's key codes into the engine's smaller set with one stateless switch; several keys can
 * share a result, so the original key cannot be recovered from it.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>

namespace engine {

KeyCode keyForSdlKey(int key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    // SDL reports Android's back button under this code.
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F3:
        return KeyCode::F3;
    case SDLK_F4:
        return KeyCode::F4;
    case SDLK_F5:
        return KeyCode::F5;
    case SDLK_F6:
        return KeyCode::F6;
    case SDLK_F12:
        return KeyCode::F12;
    case SDLK_UP:
    // SDL key codes follow the keyboard layout, not the key's position, so on AZERTY these four
    // letters do not sit together.
    case SDLK_w:
        return KeyCode::Up;
    case SDLK_DOWN:
    case SDLK_s:
        return KeyCode::Down;
    case SDLK_LEFT:
    case SDLK_a:
        return KeyCode::Left;
    case SDLK_RIGHT:
    case SDLK_d:
        return KeyCode::Right;
    case SDLK_TAB:
        return KeyCode::Tab;
    // Shift does not change an SDL key code, so one case covers both p and P.
    case SDLK_p:
        return KeyCode::P;
    case SDLK_v:
        return KeyCode::V;
    case SDLK_x:
        return KeyCode::X;
    case SDLK_z:
        return KeyCode::Z;
    case SDLK_c:
        return KeyCode::C;
    default:
        return KeyCode::None;
    }
}

} // namespace engine
