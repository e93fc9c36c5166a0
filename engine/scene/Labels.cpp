// Label and LabelAtlas.
#include "cache/TextureCache.h"
#include "base/Create.h"
#include "render/Renderer.h"
#include "scene/Label.h"
#include "scene/LabelAtlas.h"

#include <algorithm>

namespace engine {

// `font` is not passed on, so labels that differ only in font name come out the same.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize) {
    return initAndAutorelease(new Label(), [&](Label* o) { return o->initWithText(text, fontSize); });
}

bool Label::initWithText(const std::string& text, float fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    // A size of zero or less becomes 1, here and in setFontSize(), so the measured box never
    // collapses or turns negative through the font size.
    fontSize_ = fontSize > 0 ? fontSize : 1;
    updateSize();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateSize();
}

void Label::setFontSize(float size) {
    fontSize_ = size > 0 ? size : 1;
    updateSize();
}

// Width follows the built-in font's fixed advance of 0.6 × height per character, line by line.
void Label::updateSize() {
    // Counts bytes, so a multi-byte UTF-8 character widens the line by more than one advance.
    // "AB\nCDE" at size 20 has a longest line of 3 and 2 lines, giving 36 × 48 points.
    size_t longest = 0, current = 0, lines = 1;
    for (char c : text_) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    setContentSize({float(longest) * fontSize_ * 0.6f, float(lines) * fontSize_ * 1.2f});
}

void Label::draw(Renderer& renderer, const RenderState& state) {
    if (text_.empty() || state.opacity == 0) return;
    // Each product is worked out as int before the division, so it cannot overflow a byte: 200
    // tinted by 128 gives 25600 / 255 = 100.
    Color4B c{uint8_t(textColor_.r * state.color.r / 255), uint8_t(textColor_.g * state.color.g / 255),
              uint8_t(textColor_.b * state.color.b / 255), uint8_t(textColor_.a * state.opacity / 255)};
    float lineHeight = fontSize_ * 1.2f;
    float width = getContentSize().width;
    size_t start = 0;
    int line = 0;
    int lineCount = int(std::count(text_.begin(), text_.end(), '\n')) + 1;
    // The `<=` lets a trailing newline yield its empty last line, matching the count in
    // updateSize(). The loop still ends, because after the last line `start` is one past the
    // text's size.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        std::string part = text_.substr(start, end - start);
        float w = float(part.size()) * fontSize_ * 0.6f;
        // The spare width goes to the right, to both sides or to the left: in a box 36 wide, a
        // centred line of 24 starts at 6.
        float x = align_ == Align::Left ? 0 : align_ == Align::Center ? (width - w) / 2 : width - w;
        // The origin is at the bottom, so the first line gets the largest y. With two lines at
        // size 20 the line height is 24, and they sit at 26 and 2, the 2 being a tenth of the size
        // as bottom margin.
        float y = float(lineCount - 1 - line) * lineHeight + fontSize_ * 0.1f;
        renderer.drawText(part, fontSize_, AffineTransform::translation(x, y).concat(state.world), c);
        start = end + 1;
        ++line;
    }
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               char startChar) {
    return initAndAutorelease(new LabelAtlas(), [&](LabelAtlas* o) { return o->initWithString(text, charMapFile, itemWidth, itemHeight, startChar); });
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                char startChar) {
    Texture* texture = TextureCache::shared().addImage(charMapFile);
    // Refusing cell sizes of zero or less here is what lets draw() divide by them.
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return false;
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    setAnchorPoint({0, 0});
    text_.clear();
    // setString() measures with itemWidth_ and itemHeight_, so both must be set before this call.
    setString(text);
    setContentSize({float(itemWidth_) * float(text_.size()), float(itemHeight_)});
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize({float(itemWidth_) * float(text_.size()), float(itemHeight_)});
}

void LabelAtlas::draw(Renderer& renderer, const RenderState& state) {
    if (!texture_ || state.opacity == 0) return;
    if (const PlaceholderLook* placeholder = texture_->getPlaceholder()) {
        // A placeholder strip has no glyphs to cut out: write the characters themselves, each
        // in its cell, so counts stay readable before the real digit pictures exist.
        Color4B ink = placeholder->textColor;
        ink = {uint8_t(ink.r * state.color.r / 255), uint8_t(ink.g * state.color.g / 255), uint8_t(ink.b * state.color.b / 255),
               uint8_t(ink.a * state.opacity / 255)};
        float height = float(itemHeight_);
        for (size_t i = 0; i < text_.size(); ++i) {
            std::string glyph(1, text_[i]);
            // Centres the glyph in its cell by its measured width; one wider than the cell sticks
            // out equally on both sides.
            float x = float(i) * float(itemWidth_) + (float(itemWidth_) - renderer.measureText(glyph, height)) / 2;
            renderer.drawText(glyph, height, AffineTransform::translation(x, 0).concat(state.world), ink);
        }
        return;
    }
    // At least one column and one row, even if the picture is smaller than a cell; otherwise the
    // remainder and division by perRow below would be by zero.
    int perRow = std::max(1, texture_->getPixelsWide() / itemWidth_);
    int rows = std::max(1, texture_->getPixelsHigh() / itemHeight_);
    for (size_t i = 0; i < text_.size(); ++i) {
        // Compared as unsigned bytes, so characters above 127 do not turn negative. With startChar
        // '0', '7' gives index 7; at 5 glyphs per row and 20 × 30 cells that is column 2, row 1,
        // so the source starts at (40, 30).
        int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(startChar_);
        // The skipped character still takes up its cell, since positions follow `i`.
        if (index < 0 || index >= perRow * rows) continue; // no glyph for this character
        Rect source(float(index % perRow * itemWidth_), float(index / perRow * itemHeight_), float(itemWidth_), float(itemHeight_));
        AffineTransform at = AffineTransform::translation(float(i) * float(itemWidth_), 0).concat(state.world);
        renderer.drawTexture(*texture_, source, {float(itemWidth_), float(itemHeight_)}, at, Color4B(state.color, state.opacity), false, false);
    }
}

} // namespace engine
