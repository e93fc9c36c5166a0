// What the menu scenes share: the button sound, numbered resource names and the Back key.
#pragma once

#include "input/KeyCode.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class Node;
} // namespace engine

namespace menus {

/// "sound/button.mp3", when "sound" is on.
void buttonSound();
/// `pattern` with its one "%d" filled with `n` ("tiao%d", 3 gives "tiao3").
std::string numbered(const char* pattern, int n);
/// Calls `handler` with every key released while `owner` is in the running scene (the Back key
/// also for Escape and pad B).
void listenForKeys(engine::Node* owner, std::function<void(engine::KeyCode, engine::Event*)> handler);

} // namespace menus
