#include "menus/MenuLayout.h"

#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "ui/LayoutReader.h"

using namespace engine;

ui::Widget* MenuLayout::load(Node* owner, const std::string& file, int z) {
    ui::Widget* root = ui::LayoutReader::shared().widgetFromFile(file);
    if (root) owner->addChild(root, z);
    return root;
}

void MenuLayout::moveOnto(ui::Widget* widget, Node* owner, int z) {
    if (!widget || !widget->getParent()) return;
    Vec2 place = owner->convertToNodeSpace(widget->getParent()->convertToWorldSpace(widget->getPosition()));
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
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [onBack = std::move(onBack)](KeyCode code, Event*) {
        if (code == KeyCode::Back) onBack();
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, owner);
}
