// One widget as a layout file describes it, checked and ready to build (docs/formats/layouts.md).
#pragma once

#include "base/Color3B.h"
#include "base/Color4B.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "ui/LoadingBar.h"
#include "ui/TextureType.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

struct WidgetData {
    enum class Type { Panel, Button, ImageView, LoadingBar, TextAtlas, Label };

    Type type = Type::Panel;
    /// Where it sits in its file, e.g. "root.children[3]" (for messages).
    std::string path;

    // Every widget.
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Size> size;   ///< absent: a panel takes the layout's size (root) or zero; pictures set the rest
    std::optional<Vec2> anchor; ///< absent: (0, 0) for panels, (0.5, 0.5) for the others
    int z = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0; ///< degrees, clockwise
    uint8_t opacity = 255;
    Color3B color;
    bool visible = true;
    std::optional<bool> touchEnabled; ///< absent: on for buttons, off for the others
    bool swallowTouches = true;
    bool enabled = true;
    bool bright = true;
    TextureType source = TextureType::File;

    // Pictures: Panel background, ImageView and LoadingBar picture, Button states.
    std::string picture;
    std::string normal, pressed, disabled;

    // Panel.
    std::optional<Color4B> backgroundColor;
    bool clipping = false;

    // Button title, Label and TextAtlas text.
    std::string text;
    float fontSize = 20;
    Color3B titleColor;

    // TextAtlas.
    std::string charMap;
    int itemWidth = 0, itemHeight = 0;
    char startChar = '0';

    // LoadingBar.
    float percent = 100;
    LoadingBar::Direction direction = LoadingBar::Direction::Left;

    std::vector<WidgetData> children;
};

} // namespace engine::ui
