// The placeholder rasteriser and the bitmap font: shapes, anti-aliased edges, stripes, labels.
#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/PixelImage.h"
#include "platform/sdl/PlaceholderRasterizer.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using Shape = PlaceholderLook::Shape;

namespace {

// Fill and border are opaque and differ clearly, so a test can tell inside, edge and empty (alpha
// 0) by exact comparison. Stripes, label and text colour keep their defaults until a test sets
// them.
PlaceholderLook look(Shape shape, int w, int h) {
    PlaceholderLook s;
    s.shape = shape;
    s.width = w;
    s.height = h;
    s.fill = {200, 40, 40, 255};
    s.border = {20, 20, 20, 255};
    return s;
}

// Taking the colours as function arguments allows a bare braced colour inside EXPECT_TRUE. In
// EXPECT_EQ the macro would split such a list at its commas, which is why colours there stand in
// extra parentheses.
bool same(Color4B a, Color4B b) { return a == b; }

// Where each shape must be solid (fill) and where it must be empty, as fractions of the picture.
struct ShapeCase {
    Shape shape;
    const char* name;
    float insideX, insideY;   ///< a point well inside
    // A negative outsideX means that the shape has no empty part to look at, as with the
    // rectangle.
    float outsideX, outsideY; ///< a point well outside (but in the picture)
};

// Fractions count from the top-left corner. The ring's inside point lies on its band near the top
// and its outside point in the hole at the centre; the star's outside point lies in the notch
// between its two lower tips.
const ShapeCase kShapes[] = {
    {Shape::Rect, "rect", 0.5f, 0.5f, -1, -1},
    {Shape::Rounded, "rounded", 0.5f, 0.5f, 0.01f, 0.01f},
    {Shape::Circle, "circle", 0.5f, 0.5f, 0.05f, 0.05f},
    {Shape::Diamond, "diamond", 0.5f, 0.5f, 0.1f, 0.1f},
    {Shape::Ring, "ring", 0.5f, 0.15f, 0.5f, 0.5f},
    {Shape::Triangle, "triangle", 0.5f, 0.7f, 0.1f, 0.2f},
    {Shape::Star, "star", 0.5f, 0.5f, 0.5f, 0.85f},
    {Shape::Arrow, "arrow", 0.3f, 0.5f, 0.3f, 0.1f},
};

TEST(PlaceholderRasterizer, EachShapeFillsItsInsideAndLeavesItsOutsideEmpty) {
    std::set<std::vector<uint8_t>> distinct;
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        PixelImage img = PlaceholderRasterizer::rasterize(look(c.shape, 64, 64));
        ASSERT_EQ(img.width(), 64);
        ASSERT_EQ(img.height(), 64);
        // The fraction is cut to a whole pixel: 0.15 of 64 is 9.6, so row 9 is read. The colour
        // has to match exactly, so the point must keep clear of border and smoothed edge.
        Color4B in = img.pixel(int(c.insideX * 64), int(c.insideY * 64));
        EXPECT_TRUE(same(in, {200, 40, 40, 255})) << int(in.r) << "," << int(in.g) << "," << int(in.b) << "," << int(in.a);
        if (c.outsideX >= 0) {
            EXPECT_EQ(img.pixel(int(c.outsideX * 64), int(c.outsideY * 64)).a, 0);
        }
        // The set keeps one copy of equal pictures, so two shapes that came out the same would
        // make it smaller than the table.
        distinct.insert(std::vector<uint8_t>(img.data(), img.data() + 64 * 64 * 4));
    }
    EXPECT_EQ(distinct.size(), std::size(kShapes)) << "every shape looks different";
}

TEST(PlaceholderRasterizer, CircleEdgesAreAntiAliasedAndBordered) {
    PixelImage img = PlaceholderRasterizer::rasterize(look(Shape::Circle, 64, 64));
    EXPECT_EQ(img.pixel(0, 0).a, 0) << "corner";
    EXPECT_EQ(img.pixel(32, 32), (Color4B{200, 40, 40, 255})) << "centre";
    // Alpha is left out of the comparison, since a row this close to the edge may be partly
    // covered.
    EXPECT_EQ(img.pixel(32, 1).rgb(), (Color3B{20, 20, 20})) << "border at the top";
    // Along a diagonal the edge passes through partly covered pixels.
    bool partial = false;
    // The walk goes from the empty corner to the solid centre, so it must cross the edge. For a
    // circle touching the picture's sides that happens near pixel 9.
    for (int i = 0; i < 32; ++i) partial |= img.pixel(i, i).a > 0 && img.pixel(i, i).a < 255;
    EXPECT_TRUE(partial);
}

TEST(PlaceholderRasterizer, StripesAlternateAlongTheDiagonal) {
    PlaceholderLook s = look(Shape::Rect, 96, 96);
    s.fill = {240, 200, 0, 255};
    s.stripes = true;
    PixelImage img = PlaceholderRasterizer::rasterize(s);
    int fill = 0, stripe = 0;
    // Stripes have the border's colour, so the walk stays 8 pixels away from the left and right
    // sides to keep the border out of the count. Blended pixels match neither colour, which is why
    // the limits are far below the 80 pixels read.
    for (int x = 8; x < 88; ++x) {
        Color4B c = img.pixel(x, 48);
        fill += c == Color4B{240, 200, 0, 255};
        stripe += c == Color4B{20, 20, 20, 255};
    }
    EXPECT_GT(fill, 15);
    EXPECT_GT(stripe, 15);
    // Without stripes the same row is plain fill, checked at two places 4 pixels apart.
    PixelImage plain = PlaceholderRasterizer::rasterize(look(Shape::Rect, 96, 96));
    EXPECT_EQ(plain.pixel(40, 48), (Color4B{200, 40, 40, 255}));
    EXPECT_EQ(plain.pixel(44, 48), (Color4B{200, 40, 40, 255}));
}

TEST(PlaceholderRasterizer, LabelIsCentredAndScaledToTheRoom) {
    PlaceholderLook s = look(Shape::Rect, 200, 100);
    s.label = "HP";
    s.textColor = {255, 255, 255, 255};
    PixelImage img = PlaceholderRasterizer::rasterize(s);
    // The starting values lie outside the picture. If no white pixel is found, maxX stays -1 and
    // the assertion below stops the test before the centre is worked out.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.pixel(x, y) == Color4B{255, 255, 255, 255}) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the label has ink";
    // The middle of the ink may differ a little from the middle of the text, as letters need not
    // fill their cells evenly.
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
    EXPECT_NEAR((minY + maxY) / 2.0, 50, 3);
    EXPECT_GE(maxY - minY + 1, 21) << "scaled up (7 rows x 3 at least) on a big picture";
    // With letters seven rows high, scales 3 to 5 pass (21 to 35 rows), while scale 6 would give
    // 42.
    EXPECT_LE(maxY - minY + 1, 40);
}

TEST(PlaceholderRasterizer, LongLabelOnASmallPictureWrapsAtScaleOne) {
    PlaceholderLook s = look(Shape::Rect, 40, 40);
    s.label = "ABC DEF";
    s.textColor = {255, 255, 255, 255};
    PixelImage img = PlaceholderRasterizer::rasterize(s);
    int rowsWithInk = 0;
    for (int y = 0; y < 40; ++y) {
        bool ink = false;
        for (int x = 0; x < 40; ++x) ink |= img.pixel(x, y) == Color4B{255, 255, 255, 255};
        rowsWithInk += ink;
    }
    // One line at scale 2 would also have 14 rows, but seven letters of 5 columns would then need
    // at least 70 pixels and the picture has 40.
    EXPECT_EQ(rowsWithInk, 14) << "two lines of seven rows";
}

// Both the negative width and the zero height are raised to 1, so there is still a pixel to draw.
TEST(PlaceholderRasterizer, HostileSizesAreClamped) {
    PlaceholderLook s = look(Shape::Star, -5, 0);
    PixelImage tiny = PlaceholderRasterizer::rasterize(s);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
}

// Codes 33 to 126 are 94 characters, and the set drops repeats, so its size shows whether two
// share a glyph. The box is the glyph of 0x7f. char(200) is negative where char is signed, so the
// lookup has to cope with a value below zero too.
TEST(BitmapFont, GlyphsAreDistinctAndUnknownCharactersGetTheBox) {
    std::set<std::array<uint8_t, BitmapFont::kGlyphRows>> seen;
    for (int c = 33; c < 127; ++c) seen.insert(BitmapFont::glyph(char(c)));
    EXPECT_EQ(seen.size(), 94u) << "every printable character has its own glyph";
    EXPECT_EQ(BitmapFont::glyph('\x01'), BitmapFont::glyph('\x7f'));
    EXPECT_EQ(BitmapFont::glyph(char(200)), BitmapFont::glyph('\x7f'));
    for (int y = 0; y < BitmapFont::kCellHeight; ++y) EXPECT_FALSE(BitmapFont::ink(' ', 2, y));
    // 'T' has a full top bar on the cell's second row and a stem down the middle.
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(BitmapFont::ink('T', x, 1));
    // Capitals fill cell rows 1 to 7, so row 7 is the foot of the stem and row 8 is already below
    // the baseline.
    EXPECT_TRUE(BitmapFont::ink('T', 2, 7));
    EXPECT_FALSE(BitmapFont::ink('T', 0, 7));
    // Descenders reach below the baseline (cell rows 8-9), capitals do not.
    EXPECT_TRUE(BitmapFont::ink('g', 4, 8) || BitmapFont::ink('g', 3, 9));
    for (int x = 0; x < 5; ++x) EXPECT_FALSE(BitmapFont::ink('E', x, 8));
}

// Red holds x * 10 + y, so a value names the pixel's first place: 20 is the top-right and 21 the
// bottom-right. A positive quarter turn is clockwise and swaps width and height; the flag mirrors
// left and right.
TEST(PixelImage, QuarterTurnsMoveEveryPixelExactly) {
    PixelImage img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img.setPixel(x, y, {uint8_t(x * 10 + y), 0, 0, 255});
    PixelImage q = img.transformed(90, false);
    ASSERT_EQ(q.width(), 2);
    ASSERT_EQ(q.height(), 3);
    EXPECT_EQ(q.pixel(1, 0).r, 0) << "top-left went to the top-right";
    EXPECT_EQ(q.pixel(0, 0).r, 1) << "bottom-left went to the top-left";
    EXPECT_EQ(q.pixel(0, 2).r, 21);
    PixelImage m = img.transformed(0, true);
    EXPECT_EQ(m.pixel(0, 0).r, 20);
    PixelImage half = img.transformed(180, false);
    EXPECT_EQ(half.pixel(0, 0).r, 21);
    EXPECT_EQ(img.transformed(-90, false).pixel(0, 0).r, 20) << "a quarter turn back";
}

// The diagonal of a 21-pixel square is about 29.7, so the turned picture needs at least 30 pixels.
// Its corners stay empty, and the middle row runs through the left and right tips, where partly
// covered pixels are found.
TEST(PixelImage, TurnedPictureKeepsItsCentreAndSmoothEdges) {
    PixelImage img(21, 21, {255, 255, 255, 255});
    PixelImage t = img.transformed(45, false);
    EXPECT_GE(t.width(), 30);
    EXPECT_EQ(t.width() % 2, t.height() % 2);
    EXPECT_EQ(t.pixel(t.width() / 2, t.height() / 2), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(t.pixel(0, 0).a, 0);
    bool partial = false;
    for (int x = 0; x < t.width(); ++x) partial |= t.pixel(x, t.height() / 2).a > 0 && t.pixel(x, t.height() / 2).a < 255;
    EXPECT_TRUE(partial);
    for (int x = 0; x < t.width(); ++x) {
        Color4B c = t.pixel(x, t.height() / 2);
        // Empty pixels are skipped, as their colour does not show. Partly covered ones must stay
        // pure white: mixing in the black of empty neighbours without weighing by alpha would
        // darken the rim.
        if (c.a > 0) {
            EXPECT_EQ(c.rgb(), (Color3B{255, 255, 255})) << "no dark fringe at " << x;
        }
    }
}

} // namespace
