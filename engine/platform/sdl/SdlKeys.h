// The game's key codes for SDL's keys (WASD as the arrows), shared by the window and the page.
#pragma once

#include "input/KeyCode.h"

namespace engine {

/// The key code for SDL's key `key` (an SDL_Keycode); KeyCode::None for a key the game has no use for.
KeyCode keyForSdlKey(int key);

} // namespace engine
