// A text label widget in the built-in font: a widget over engine::Label.
#pragma once

#include "base/Color4B.h" // scene/Label.h uses it without including it
#include "base/RefPtr.h"
#include "scene/Label.h"
#include "ui/Widget.h"

#include <string>

namespace engine::ui {

class Text : public Widget {
public:
    /// An empty label 20 points tall, handed to the release pool.
    static Text* create();
    /// A label of `text`, `fontSize` points tall (the font name is kept for real fonts later).
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    /// The content size follows the text.
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    /// Height in points; values below 1 become 1.
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    /// The glyph colour (the widget's colour tints it further); white by default.
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    /// How lines of different length line up (centred by default).
    void setAlignment(Label::Align align) { label_->setAlignment(align); }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "Text"; }

protected:
    Text() = default;

private:
    std::string fontName_;
    RefPtr<Label> label_; // drawn by the widget, not one of its children
};

} // namespace engine::ui
