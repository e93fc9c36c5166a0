// Text drawn from a character-map picture (digits on the HUD): a widget over engine::LabelAtlas.
#pragma once

#include "base/RefPtr.h"
#include "scene/LabelAtlas.h"
#include "ui/Widget.h"

#include <string>

namespace engine::ui {

class TextAtlas : public Widget {
public:
    /// An empty text atlas, handed to the release pool.
    static TextAtlas* create();
    /// A text atlas set up as setProperty says, handed to the release pool.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startChar);
    bool init() override;

    /// `charMapFile` holds glyphs of `itemWidth` × `itemHeight` pixels, the first being the first
    /// character of `startChar` ('0' when empty). False when the picture is missing or the sizes
    /// are not positive: the text is still kept and sized, and nothing is drawn.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    /// The content size becomes itemWidth × length by itemHeight.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "TextAtlas"; }

protected:
    TextAtlas() = default;

private:
    void updateSize();
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    RefPtr<LabelAtlas> atlas_; // drawn by the widget, not one of its children; null when missing
};

} // namespace engine::ui
