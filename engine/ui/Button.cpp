// Button: choosing the picture for its state, and its title.
#include "ui/Button.h"
#include "base/Create.h"

#include "render/Renderer.h"

namespace engine::ui {
namespace {

// Picks one of a button's three pictures at draw time from its enabled, bright, highlighted and
// focused flags, and paints the title over it. When the state has no picture of its own, the
// normal one is drawn with its tint multiplied channel by channel: 200 under a tint of 200 gives
// 200 * 200 / 255 = 156. The load methods fill the pictures beforehand, and only the normal one
// drives the widget's size.
Color3B multiply(Color3B a, Color3B b) {
    return {uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255)};
}

} // namespace

Button* Button::create() {
    return initAndAutorelease(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setSizeFollowsPicture(true);
    return true;
}

// Each result is kept in its own variable so that a failed load does not short-circuit the ones
// after it.
bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureType type) {
    bool a = loadTextureNormal(normal, type);
    bool b = loadTexturePressed(pressed, type);
    bool c = loadTextureDisabled(disabled, type);
    return a && b && c;
}

bool Button::loadTextureNormal(const std::string& name, TextureType type) {
    bool ok = normal_.load(name, type);
    adaptSizeToPicture();
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureType type) {
    return pressed_.load(name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureType type) {
    return disabled_.load(name, type);
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    if (text.empty()) {
        title_.reset();
        return;
    }
    if (!title_) {
        title_ = Label::createWithSystemFont(text, "", titleFontSize_);
    } else {
        title_->setString(text);
    }
}

// Sizes of zero or below become 1. The value is kept even without a label, because setTitleText
// creates one from it later.
void Button::setTitleFontSize(float size) {
    titleFontSize_ = size > 0 ? size : 1;
    if (title_) title_->setFontSize(titleFontSize_);
}

void Button::draw(Renderer& renderer, const RenderState& state) {
    if (state.opacity == 0) return;
    const WidgetPicture* picture = &normal_;
    Color3B tint = state.color;
    // Tested before the highlight, so a focused button that is disabled still looks disabled.
    if (!isEnabled() || !isBright()) {
        if (disabled_.isLoaded()) {
            picture = &disabled_;
        } else {
            tint = multiply(tint, kDisabledFallbackTint);
        }
    } else if (isHighlighted() || isFocused()) {
        if (pressed_.isLoaded()) {
            picture = &pressed_;
        } else {
            tint = multiply(tint, kPressedFallbackTint);
        }
    }
    picture->draw(renderer, state.world, getContentSize(), Color4B(tint, state.opacity));
    // The title is not a child, so its colour and centre are set again on each draw. It gets the
    // unmodified state, so fallback tints do not darken it.
    if (title_) {
        title_->setColor(titleColor_);
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        title_->visit(renderer, state);
    }
}

} // namespace engine::ui
