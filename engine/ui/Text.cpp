// Text: a Label behind a widget whose size follows the string.
#include "ui/Text.h"
#include "base/Create.h"

namespace engine::ui {

// Shows a string through a label that the widget holds and draws itself, copying the label's size
// to its own after each change of string or font size.
Text* Text::create() {
    return initAndAutorelease(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (t) {
        t->setFontName(fontName);
        t->setFontSize(fontSize);
        t->setString(text);
    }
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont("", "", 20);
    // The setters use label_ unchecked, so init must fail without it.
    if (!label_) return false;
    // Anchored at its corner and placed at the origin, the label lines up with the widget's
    // content rectangle.
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    setContentSize(label_->getContentSize());
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    setContentSize(label_->getContentSize());
}

void Text::draw(Renderer& renderer, const RenderState& state) {
    label_->visit(renderer, state);
}

} // namespace engine::ui
