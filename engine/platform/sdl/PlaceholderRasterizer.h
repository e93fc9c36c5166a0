// Draws a placeholder picture from its description: shape, fill, border, hazard stripes and a
// centred label, with anti-aliased edges. Our own small software rasteriser, free of SDL, so
// tests can check its pixels; the SDL renderer uploads what it draws once per picture.
#pragma once

#include "platform/sdl/PixelImage.h"
#include "render/PlaceholderLook.h"

#include <string>

namespace engine {

class PlaceholderRasterizer {
public:
    static constexpr int kMaxSide = 4096;

    /// The picture `look` describes, width × height pixels (each side clamped to 1..kMaxSide).
    static PixelImage rasterize(const PlaceholderLook& look);
    /// Signed distance in pixels (negative inside) from (x, y) — pixels from the top-left of a
    /// `w` × `h` picture — to the edge of `shape` filling that picture.
    static float shapeDistance(PlaceholderLook::Shape shape, float w, float h, float x, float y);
    /// Writes `text` in the built-in font, each font pixel `scale` × `scale` pixels, the top-left
    /// of its first cell at (x, y); "\n" starts a new line.
    static void drawText(PixelImage& image, const std::string& text, int x, int y, int scale, Color4B color);
    /// A magenta and black checker with "?" for pictures whose file could not be decoded.
    static PixelImage brokenPicture(int width, int height);
};

} // namespace engine
