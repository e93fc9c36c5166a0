// TextAtlas: a LabelAtlas behind a widget that survives a missing character map.
#include "ui/TextAtlas.h"
#include "base/Create.h"

#include <algorithm>

namespace engine::ui {

// Keeps the string and glyph size in the widget and leaves drawing to a LabelAtlas when one could
// be made, so text and size stay usable without it.
TextAtlas* TextAtlas::create() {
    return initAndAutorelease(new TextAtlas());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startChar) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return t;
}

bool TextAtlas::init() {
    return Widget::init();
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startChar) {
    charMapFile_ = charMapFile;
    // Negative sizes are stored as 0 to keep the content size from going negative; the check below
    // uses the arguments as given.
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    // The old atlas goes first, so a failed set-up draws nothing instead of the previous glyphs.
    atlas_.reset();
    if (itemWidth > 0 && itemHeight > 0 && !charMapFile.empty()) {
        atlas_ = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar.empty() ? '0' : startChar[0]);
        if (atlas_) {
            atlas_->setAnchorPoint({0, 0});
            atlas_->setPosition(0, 0);
        }
    }
    text_.clear();
    setString(text);
    return atlas_ != nullptr;
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    if (atlas_) atlas_->setString(text);
    updateSize();
}

void TextAtlas::updateSize() {
    // The length is in bytes: "1234" with 12 by 16 glyphs gives 48 by 16, and an empty text keeps
    // the height.
    setContentSize({float(itemWidth_) * float(text_.size()), float(itemHeight_)});
}

void TextAtlas::draw(Renderer& renderer, const RenderState& state) {
    if (atlas_) atlas_->visit(renderer, state);
}

} // namespace engine::ui
