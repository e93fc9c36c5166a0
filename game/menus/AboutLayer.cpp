/*
 * Builds the title's help panel in one pass and takes it down when a touch on its close button
 * ends. The handler hides the title's own help panel before removing this layer, because the
 * removal can free the object that holds the title pointer.
 */
#include "menus/AboutLayer.h"

#include "base/Create.h"
#include "menus/FirstScene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

using namespace engine;

AboutLayer* AboutLayer::create(FirstScene* title) {
    return initAndAutorelease(new AboutLayer(title));
}

bool AboutLayer::init() {
    if (!Layer::init()) return false;
    // A missing picture is not a failure: the panel still opens with its close button.
    if (Sprite* picture = Sprite::create("aboutBg.png")) {
        picture->setPosition(240, 400);
        addChild(picture, 1);
    }
    ui::Button* close = ui::Button::create("buy_x.png");
    close->setName("Button_aboutBack");
    close->setPosition(kCloseX, kCloseY);
    addChild(close, 2);
    MenuLayout::wire(static_cast<ui::Widget*>(close), this, &AboutLayer::menuBackCallback);
    return true;
}

void AboutLayer::menuBackCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    if (ui::Widget* help = title_->helpPanel()) help->setVisible(false);
    removeFromParentAndCleanup(true);
}
