/*
 * Implements the helpers menu scenes use to load layouts, move widgets, play sound and hear keys.
 * Both audio calls check the sound setting first. onBackKey is a filter over onKeyReleased, which
 * ties its listener to the owner node.
 */
#include "menus/MenuLayout.h"

#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "ui/LayoutReader.h"

#include <cstdio>

using namespace engine;

ui::Widget* MenuLayout::load(Node* owner, const std::string& file, int z) {
    ui::Widget* root = ui::LayoutReader::shared().widgetFromFile(file);
    if (root) owner->addChild(root, z);
    return root;
}

void MenuLayout::moveOnto(ui::Widget* widget, Node* owner, int z) {
    if (!widget || !widget->getParent()) return;
    // Taken while the old parent is still attached, since its transform is needed to reach world
    // space.
    Vec2 place = owner->convertToNodeSpace(widget->getParent()->convertToWorldSpace(widget->getPosition()));
    // The old parent may hold the last reference, so this one keeps the widget alive until the new
    // owner has it. Removing without cleanup keeps its running actions.
    widget->retain();
    widget->removeFromParentAndCleanup(false);
    widget->setPosition(place);
    owner->addChild(widget, z);
    widget->release();
}

void MenuLayout::playButtonSound() {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect("sound/button.mp3");
}

void MenuLayout::playMusic(const std::string& file) {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playBackgroundMusic(file, true);
}

void MenuLayout::onBackKey(Node* owner, std::function<void()> onBack) {
    onKeyReleased(owner, [onBack = std::move(onBack)](KeyCode code, Event*) {
        if (code == KeyCode::Back) onBack();
    });
}

void MenuLayout::onKeyReleased(Node* owner, std::function<void(KeyCode, Event*)> handler) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(handler);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, owner);
}

std::string MenuLayout::numbered(const char* pattern, int n) {
    char text[64];
    // Longer results are cut to 63 characters plus the terminator.
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}
