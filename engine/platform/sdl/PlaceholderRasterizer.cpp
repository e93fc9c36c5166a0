/*
 * Turns a placeholder description into pixels by evaluating a signed distance to the shape's edge
 * at each pixel centre. rasterize() converts that distance to coverage, which gives smooth edges,
 * and uses it again with the border width added to separate fill from border. The label is then
 * measured, scaled or wrapped, and drawn on top with drawText(). shapeDistance() also keeps the
 * plate behind a striped label within the border. Nothing is kept between calls.
 */
#include "platform/sdl/PlaceholderRasterizer.h"

#include "platform/sdl/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using Shape = PlaceholderLook::Shape;

struct P {
    float x, y;
};

// Exact signed distance to a closed polygon: the nearest edge gives the size, crossings the sign.
float polygonDistance(const std::vector<P>& poly, float x, float y) {
    // Holds the squared distance, so a single square root after the loop is enough.
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        P a = poly[j], b = poly[i];
        float ex = b.x - a.x, ey = b.y - a.y;
        float len2 = ex * ex + ey * ey;
        // Position of the nearest point along the edge, clamped to its ends. An edge of zero
        // length falls back to its start point instead of dividing by zero.
        float t = len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = x - (a.x + ex * t), dy = y - (a.y + ey * t);
        best = std::min(best, dx * dx + dy * dy);
        // Counts edges crossed by a ray going right from the point; an odd count means inside.
        // Comparing both ends with the same strict test counts a shared corner consistently and
        // guarantees that b.y - a.y is not zero here.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex) inside = !inside;
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
}

// Corners are in pixels from the picture's top-left, with y down. Shapes that have their own
// distance formula give an empty list, so shapeDistance() must not send them here.
std::vector<P> polygonFor(Shape shape, float w, float h) {
    std::vector<P> poly;
    switch (shape) {
    case Shape::Diamond:
        poly = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
        break;
    case Shape::Triangle:
        poly = {{w / 2, 0}, {w, h}, {0, h}};
        break;
    case Shape::Star:
        // Ten corners alternate between the full radius and 0.42 of it, starting at the top
        // because y points down. A five-pointed star does not reach the bottom of its circle, so
        // it is stretched by 1.05 and shifted down 3 %: its tips then span about 0.005 h to 0.955
        // h.
        for (int i = 0; i < 10; ++i) {
            float r = i % 2 ? 0.42f : 1.0f;
            float a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 5;
            poly.push_back({w / 2 + std::cos(a) * r * w / 2, h / 2 + std::sin(a) * r * h / 2 * 1.05f + h * 0.03f});
        }
        break;
    case Shape::Arrow: { // pointing right
        // The head is never longer than the picture is tall, so a long arrow keeps a compact tip
        // and a longer shaft.
        float head = std::min(w * 0.45f, h);
        float shaft = h * 0.22f;
        poly = {{0, h / 2 - shaft}, {w - head, h / 2 - shaft}, {w - head, 0}, {w, h / 2},
                {w - head, h},      {w - head, h / 2 + shaft}, {0, h / 2 + shaft}};
        break;
    }
    default:
        break;
    }
    return poly;
}

// Takes the point relative to the box's centre, with half sizes. With hw = 50, hh = 20 and no
// radius, (53, 24) gives q = (3, 4) and a distance of 5, while the centre gives max(-50, -20) =
// -20. Rounding measures to a box shrunk by the radius and then subtracts that radius.
float boxDistance(float x, float y, float hw, float hh, float radius) {
    float qx = std::abs(x) - (hw - radius), qy = std::abs(y) - (hh - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// An estimate from the scaled radius k0 and its rate of change, exact for circles and close near
// the edge of an ellipse, where the anti-aliasing needs it. For radius 10 and x = 12, k0 = 1.2 and
// k1 = 0.12, giving 1.2 * 0.2 / 0.12 = 2.
float ellipseDistance(float x, float y, float rx, float ry) {
    rx = std::max(rx, 0.5f);
    ry = std::max(ry, 0.5f);
    float k0 = std::sqrt((x / rx) * (x / rx) + (y / ry) * (y / ry));
    float k1 = std::sqrt((x / (rx * rx)) * (x / (rx * rx)) + (y / (ry * ry)) * (y / (ry * ry)));
    // At the centre the formula would be 0 / 0; the nearest edge is the shorter radius away.
    if (k1 <= 0) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

float luminance(Color4B c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

struct TextBlock {
    std::vector<std::string> lines;
    int scale = 1;
    int width = 0, height = 0;
};

// Needs at least one line because of lines.back(). The size covers the inked area only: the gap
// after the last character and the blank top row of the cell are left out. "abc" at scale 2 is 3 *
// 6 * 2 - 2 = 34 wide and 7 * 2 = 14 high.
TextBlock measure(const std::vector<std::string>& lines, int scale) {
    TextBlock b{lines, scale, 0, 0};
    bool descender = false;
    for (const auto& l : lines) b.width = std::max(b.width, int(l.size()) * BitmapFont::kCellWidth * scale - scale);
    // Only the last line matters here, since descenders of earlier lines fit within the line
    // spacing.
    for (char c : lines.back()) descender |= std::string_view("gjpqy,_").find(c) != std::string_view::npos;
    b.height = (int(lines.size()) - 1) * BitmapFont::kCellHeight * scale + (descender ? 9 : 7) * scale;
    return b;
}

// Fills lines greedily: "big red box" with 7 characters becomes "big red" and "box". A word longer
// than maxChars stays whole on its own line, runs of spaces collapse to one, and each "\n" forces
// a break.
std::vector<std::string> wrap(const std::string& text, size_t maxChars) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    // Returns at least one line even for blank text, which measure() relies on.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// With npos as the limit no line is ever too long, so only "\n" breaks.
std::vector<std::string> splitLines(const std::string& text) { return wrap(text, std::string::npos); }

// Where the label may go inside each shape: a box (fractions of the picture) centred at an offset.
struct Room {
    float w, h, dx, dy;
};

Room roomFor(Shape shape) {
    switch (shape) {
    case Shape::Rect: return {0.9f, 0.9f, 0, 0};
    case Shape::Rounded: return {0.84f, 0.84f, 0, 0};
    case Shape::Circle: return {0.72f, 0.62f, 0, 0};
    case Shape::Ring: return {0.72f, 0.5f, 0, 0};
    case Shape::Diamond: return {0.55f, 0.45f, 0, 0};
    case Shape::Triangle: return {0.55f, 0.36f, 0, 0.2f};
    case Shape::Star: return {0.46f, 0.34f, 0, 0.05f};
    case Shape::Arrow: return {0.62f, 0.42f, -0.12f, 0};
    }
    return {0.9f, 0.9f, 0, 0};
}

} // namespace

float PlaceholderRasterizer::shapeDistance(Shape shape, float w, float h, float x, float y) {
    float cx = x - w / 2, cy = y - h / 2;
    switch (shape) {
    case Shape::Rect: return boxDistance(cx, cy, w / 2, h / 2, 0);
    case Shape::Rounded: return boxDistance(cx, cy, w / 2, h / 2, std::min(w, h) * 0.22f);
    case Shape::Circle: return ellipseDistance(cx, cy, w / 2, h / 2);
    case Shape::Ring: {
        float outer = ellipseDistance(cx, cy, w / 2, h / 2);
        float inner = ellipseDistance(cx, cy, w * 0.28f, h * 0.28f);
        // Outside either boundary counts as outside the ring. For a 100 x 100 picture the centre
        // has outer = -50 and inner = -28, so the result is 28: in the hole.
        return std::max(outer, -inner);
    }
    default: return polygonDistance(polygonFor(shape, w, h), x, y);
    }
}

void PlaceholderRasterizer::drawText(PixelImage& image, const std::string& text, int x, int y, int scale, Color4B color) {
    scale = std::max(1, scale);
    int cx = x, cy = y;
    for (char c : text) {
        if (c == '\n') {
            cx = x;
            cy += BitmapFont::kCellHeight * scale;
            continue;
        }
        // Row 0 of a cell is blank, so drawing starts at row 1. Parts beyond the picture are
        // dropped by blend().
        for (int gy = 1; gy <= BitmapFont::kGlyphRows; ++gy) {
            for (int gx = 0; gx < BitmapFont::kGlyphWidth; ++gx) {
                if (!BitmapFont::ink(c, gx, gy)) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) image.blend(cx + gx * scale + sx, cy + gy * scale + sy, color, 1);
            }
        }
        cx += BitmapFont::kCellWidth * scale;
    }
}

PixelImage PlaceholderRasterizer::rasterize(const PlaceholderLook& look) {
    int w = std::clamp(look.width, 1, kMaxSide), h = std::clamp(look.height, 1, kMaxSide);
    PixelImage image(w, h);
    float fw = float(w), fh = float(h);
    // A sixteenth of the shorter side, kept within 1 to 6 pixels: a side of 64 gives 4.
    float border = std::clamp(std::round(std::min(fw, fh) / 16.0f), 1.0f, 6.0f);
    if (std::min(w, h) < 6 || look.border.a == 0) border = 0;
    // Stripes take the border colour, or black / white when it is too close to the fill.
    Color4B stripe = look.border;
    if (std::abs(luminance(stripe) - luminance(look.fill)) < 60 || stripe.a < 128) {
        stripe = luminance(look.fill) > 128 ? Color4B{20, 20, 20, 255} : Color4B{245, 245, 245, 255};
    }
    // The stripe period is counted along a row or column; multiplying by diag below turns it into
    // a distance across the stripes.
    float period = std::max(8.0f, std::round(std::min(fw, fh) / 4.0f));
    const float diag = std::numbers::sqrt2_v<float> / 2;

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float d = shapeDistance(look.shape, fw, fh, px, py);
            // Treats the edge as straight within the pixel: an edge through the centre (d = 0)
            // covers half, and one half a pixel away covers all or nothing.
            float outer = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (outer <= 0) continue;
            float inner = border > 0 ? std::clamp(0.5f - (d + border), 0.0f, 1.0f) : outer;
            Color4B fill = look.fill;
            if (look.stripes) {
                float f = std::fmod((px + py) * diag, period * diag);
                float half = period * diag / 2;
                // The first half of each period is stripe, the second half fill. Cover is 0.5 at
                // both boundaries and ramps over one pixel, so the two branches meet without a
                // jump.
                float cover = f < half ? std::clamp(std::min(f, half - f) + 0.5f, 0.0f, 1.0f)
                                       : std::clamp(0.5f - std::min(f - half, 2 * half - f), 0.0f, 1.0f);
                auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * cover)); };
                fill = {mix(fill.r, stripe.r), mix(fill.g, stripe.g), mix(fill.b, stripe.b), mix(fill.a, stripe.a)};
            }
            // Areas of fill and border band inside this pixel, composed in premultiplied colour.
            float fa = inner * float(fill.a) / 255.0f, ba = (outer - inner) * float(look.border.a) / 255.0f;
            float a = fa + ba;
            if (a <= 0) continue;
            auto channel = [&](uint8_t fc, uint8_t bc) { return uint8_t(std::lround((float(fc) * fa + float(bc) * ba) / a)); };
            image.setPixel(x, y, {channel(fill.r, look.border.r), channel(fill.g, look.border.g), channel(fill.b, look.border.b),
                                  uint8_t(std::lround(std::min(a, 1.0f) * 255.0f))});
        }
    }

    if (look.label.empty()) return image;
    // The label: the biggest whole scale that fits the shape's room (its height at most 40 % of
    // the room), else the whole picture, else wrapped into lines at scale 1.
    Room room = roomFor(look.shape);
    float roomW = fw * room.w - 2 * border, roomH = fh * room.h - 2 * border;
    std::vector<std::string> lines = splitLines(look.label);
    TextBlock block = measure(lines, 1);
    if (float(block.width) <= roomW && float(block.height) <= roomH) {
        // Ends because the height grows by at least 7 pixels per step. In a room 100 high the
        // limit is 40, so a line without descenders stops at scale 5 (35 high), or sooner if the
        // width runs out.
        for (int k = 2;; ++k) {
            TextBlock bigger = measure(lines, k);
            if (float(bigger.width) > roomW || float(bigger.height) > roomH * 0.4f) break;
            block = bigger;
        }
    } else if (float(block.width) > fw - 2) {
        // Inverts the width formula of measure(): n characters take 6n - 1 pixels, so a picture 64
        // wide holds 63 / 6 = 10 of them within its 62 usable pixels.
        size_t maxChars = size_t(std::max(1.0f, (fw - 2 + 1) / float(BitmapFont::kCellWidth)));
        block = measure(wrap(look.label, maxChars), 1);
    }
    int k = block.scale;
    int left0 = int(std::lround(fw / 2 + room.dx * fw));
    // The measured height starts at the capitals, so moving up by one font pixel puts the ink, not
    // the cell, in the middle.
    int top = int(std::lround(fh / 2 + room.dy * fh - float(block.height) / 2)) - k; // cell row 0 is blank
    bool halo = look.stripes;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const std::string& line = block.lines[i];
        int lineWidth = int(line.size()) * BitmapFont::kCellWidth * k - k;
        int left = left0 - lineWidth / 2;
        int lineTop = top + int(i) * BitmapFont::kCellHeight * k;
        if (halo) {
            // Over stripes the label sits on a plate of the plain fill, so it stays readable.
            Color4B back = look.fill;
            back.a = 255;
            int pad = 2 * k;
            // Covers rows 1 to 7 of the cell plus two font pixels on each side. The distance test
            // keeps the plate off the border and out of the area beyond the shape.
            for (int y = lineTop + k - pad; y < lineTop + 8 * k + pad; ++y)
                for (int x = left - pad; x < left + lineWidth + pad; ++x)
                    if (shapeDistance(look.shape, fw, fh, float(x) + 0.5f, float(y) + 0.5f) < -border) image.setPixel(x, y, back);
        }
        drawText(image, line, left, lineTop, k, look.textColor);
    }
    return image;
}

// Sides are capped at 256, so the result can be smaller than asked for and callers should read its
// own size.
PixelImage PlaceholderRasterizer::brokenPicture(int width, int height) {
    int w = std::clamp(width, 1, 256), h = std::clamp(height, 1, 256);
    PixelImage image(w, h);
    int cell = std::max(2, std::min(w, h) / 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x / cell + y / cell) % 2 ? Color4B{255, 0, 255, 255} : Color4B{0, 0, 0, 255});
    // Leaves room around the 5 x 7 glyph: at 64 x 64 the scale is min(8, 5) = 5, which puts the
    // cell's corner at (20, 7).
    int k = std::max(1, std::min(w / 8, h / 12));
    drawText(image, "?", w / 2 - 5 * k / 2, h / 2 - 5 * k, k, {255, 255, 255, 255});
    return image;
}

} // namespace engine
