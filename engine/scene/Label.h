// A line (or lines) of text in the built-in font.
#pragma once

#include "base/Color4B.h"
#include "scene/Node.h"

#include <string>

namespace engine {

class Label : public Node {
public:
    enum class Align { Left, Center, Right };

    /// A label of `text` `fontSize` points tall (the font name is kept for real fonts later).
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize);
    bool initWithText(const std::string& text, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);
    void setAlignment(Align align) { align_ = align; }
    /// The colour of the glyphs (the node colour tints it further).
    void setTextColor(const Color4B& color) { textColor_ = color; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "Label"; }

protected:
    Label() = default;

private:
    void updateSize();
    std::string text_;
    float fontSize_ = 20;
    Align align_ = Align::Center;
    Color4B textColor_{255, 255, 255, 255};
};

} // namespace engine
