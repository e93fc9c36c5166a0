// The built-in bitmap font: printable ASCII in cells of 6 x 10 pixels, drawn by our own hand.
//
// A glyph is 5 columns wide; its capitals sit on rows 1-7 of the cell, descenders on rows 8-9,
// and the sixth column is the gap to the next character. A cell is 0.6 times as wide as it is
// tall, which is the advance Label and Renderer::measureText assume.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class BitmapFont {
public:
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 10;
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphRows = 9;   ///< rows 1-9 of the cell
    static constexpr int kFirstChar = 32;  ///< space
    static constexpr int kGlyphCount = 96; ///< 32-126 and a box for anything else

    /// Rows of the glyph for `c`, top to bottom; bit 4 is the leftmost column. Characters outside
    /// printable ASCII give the box glyph.
    static const std::array<uint8_t, kGlyphRows>& glyph(char c);
    /// Whether the cell pixel (x right, y down, in 0..5 x 0..9) of `c` is inked.
    static bool ink(char c, int x, int y);
    /// Index of `c` in the glyph table (0 = space, kGlyphCount - 1 = the box).
    static int glyphIndex(char c);
};

} // namespace engine
