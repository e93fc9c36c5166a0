/*
 * Builds a button from a plain colour box and a centred caption, and finds that caption again
 * through a tag so callers can change its text.
 */
#include "replay/TextButton.h"

#include "scene/Label.h"
#include "scene/LayerColor.h"

using namespace engine;

namespace {
constexpr int kLabelTag = 7001;
}

ui::Button* TextButton::create(Node* parent, const std::string& name, const std::string& text, Vec2 at, Size size, Color4B colour,
                               std::function<void()> onPress, float fontSize) {
    auto* button = ui::Button::create();
    button->setSizeFollowsPicture(false);
    button->setContentSize(size);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(at);
    button->setName(name);
    button->addChild(LayerColor::create(colour, size.width, size.height), -1);
    auto* caption = Label::createWithSystemFont(text, "", fontSize);
    // The caption turns dark when the channels average above 150: {200, 200, 100} sums to 500,
    // over 450, while a sum of exactly 450 keeps white text.
    const bool light = colour.r + colour.g + colour.b > 3 * 150;
    caption->setTextColor(light ? Color4B{20, 20, 30, 255} : Color4B{255, 255, 255, 255});
    caption->setPosition(size.width / 2, size.height / 2);
    caption->setTag(kLabelTag);
    button->addChild(caption);
    button->addTouchEventListener([onPress = std::move(onPress)](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::Ended && onPress) onPress();
    });
    parent->addChild(button);
    return button;
}

Label* TextButton::label(ui::Button* button) {
    // Null for a null button, or when the tagged child is missing or not a Label.
    return button ? dynamic_cast<Label*>(button->getChildByTag(kLabelTag)) : nullptr;
}
