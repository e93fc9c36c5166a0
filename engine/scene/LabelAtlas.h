// Text drawn from a strip of glyph pictures: a character-map label (digits on the HUD, enemy levels).
#pragma once

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <string>

namespace engine {

class LabelAtlas : public Node {
public:
    /// `charMapFile` holds glyphs of `itemWidth` × `itemHeight` pixels left to right (wrapping in
    /// rows), the first being `startChar`. Null when the picture is missing (reported once).
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              char startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight, char startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "LabelAtlas"; }

protected:
    LabelAtlas() = default;

private:
    RefPtr<Texture> texture_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    char startChar_ = '0';
};

} // namespace engine
