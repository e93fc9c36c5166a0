/*
 * Offers the button sound, numbered names and key listening as free functions, with no state of
 * their own beyond the sound setting they read.
 */
#include "menus/MenuSupport.h"

#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"

#include <cstdio>

namespace menus {

void buttonSound() {
    if (getSetting(BoolSetting::sound)) engine::AudioEngine::shared().playEffect("sound/button.mp3");
}

std::string numbered(const char* pattern, int n) {
    char text[64];
    // At most 63 characters survive; snprintf cuts the rest and still terminates the text.
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

void listenForKeys(engine::Node* owner, std::function<void(engine::KeyCode, engine::Event*)> handler) {
    auto* keys = engine::EventListenerKeyboard::create();
    // The handler is moved into the listener, which outlives this call.
    keys->onKeyReleased = std::move(handler);
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, owner);
}

} // namespace menus
