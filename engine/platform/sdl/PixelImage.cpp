/*
 * Stores pictures as straight-alpha bytes and derives cropped, resized and turned copies from
 * them. resized() and transformed() read through pixel() and write through setPixel(), so the
 * bounds checks there decide what happens at the picture's edges, while crop() copies whole rows
 * of bytes. Both resamplers weight colour by alpha while summing and divide it out again before
 * storing. Copies start out transparent black, so a pixel that is skipped stays transparent.
 */
#include "platform/sdl/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The initialisers run in declaration order, so pixels_ is sized from the clamped width_ and
// height_. Casting to size_t before multiplying keeps the byte count from overflowing int.
PixelImage::PixelImage(int width, int height, Color4B fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_) * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Color4B PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Works in straight alpha: the result alpha is oa = sa + da * (1 - sa), and each colour is the
// alpha-weighted mean divided by oa. For example, an opaque 200 at coverage 0.5 over an opaque 100
// gives (200 * 0.5 + 100 * 0.5) / 1 = 150.
void PixelImage::blend(int x, int y, Color4B c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    float sa = float(c.a) / 255.0f * std::min(coverage, 1.0f);
    // Besides saving work, this keeps oa above 0 for the division in mix.
    if (sa <= 0) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    float da = float(p[3]) / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return uint8_t(std::lround((float(s) * sa + float(d) * da * (1 - sa)) / oa));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255.0f));
}

PixelImage PixelImage::crop(int x, int y, int w, int h) const {
    // Both ends are clamped separately, so a part hanging over an edge shrinks instead of
    // shifting: in a picture 10 wide, x = -2 with w = 5 gives columns 0 to 2, a result 3 wide.
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    int x1 = std::clamp(x + std::max(0, w), 0, width_), y1 = std::clamp(y + std::max(0, h), 0, height_);
    PixelImage out(x1 - x0, y1 - y0);
    for (int row = 0; row < out.height_; ++row) {
        std::copy_n(&pixels_[(size_t(y0 + row) * size_t(width_) + size_t(x0)) * 4], size_t(out.width_) * 4,
                    &out.pixels_[size_t(row) * size_t(out.width_) * 4]);
    }
    return out;
}

// Must stay in step with the sizes computed in transformed(). A 100 x 50 picture gives 50 x 100 at
// 90 degrees, and at 45 degrees ceil(106.07) + 2 = 109 on both sides.
void PixelImage::transformedSize(int width, int height, double degrees, int& outWidth, int& outHeight) {
    double turns = degrees / 90.0, nearest = std::round(turns);
    // The tolerance lets an angle with a tiny rounding error still count as a quarter turn and
    // avoid the margin.
    if (std::abs(turns - nearest) < 1e-9) {
        bool odd = ((long long)nearest % 2) != 0;
        outWidth = odd ? height : width;
        outHeight = odd ? width : height;
        return;
    }
    double rad = degrees * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    outWidth = int(std::ceil(std::abs(width * cs) + std::abs(height * sn))) + 2;
    outHeight = int(std::ceil(std::abs(width * sn) + std::abs(height * cs))) + 2;
}

bool PixelImage::isOpaque() const {
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) return false;
    }
    // A picture without pixels counts as not opaque.
    return !pixels_.empty();
}

PixelImage PixelImage::resized(int width, int height) const {
    PixelImage out(width, height);
    if (empty() || out.empty()) return out;
    double kx = double(width_) / width, ky = double(height_) / height;
    for (int y = 0; y < out.height_; ++y) {
        // Maps pixel centres to pixel centres, hence the two halves. Halving a height of 4 gives
        // ky = 2, so row 0 reads at 0.5 * 2 - 0.5 = 0.5, an even mix of source rows 0 and 1. The
        // clamp repeats the border row instead of blending in the transparency outside.
        double fy = std::clamp((y + 0.5) * ky - 0.5, 0.0, double(height_ - 1));
        int y0 = int(fy), y1 = std::min(y0 + 1, height_ - 1);
        double ty = fy - y0;
        for (int x = 0; x < out.width_; ++x) {
            double fx = std::clamp((x + 0.5) * kx - 0.5, 0.0, double(width_ - 1));
            int x0 = int(fx), x1 = std::min(x0 + 1, width_ - 1);
            double tx = fx - x0;
            const Color4B c[4] = {pixel(x0, y0), pixel(x1, y0), pixel(x0, y1), pixel(x1, y1)};
            const double wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            double acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                double a = c[k].a * wt[k];
                acc[0] += c[k].r * a;
                acc[1] += c[k].g * a;
                acc[2] += c[k].b * a;
                acc[3] += a;
            }
            // With no alpha there is no colour to recover, and the divisions below would be by
            // zero.
            if (acc[3] <= 0) continue;
            out.setPixel(x, y, {uint8_t(std::lround(acc[0] / acc[3])), uint8_t(std::lround(acc[1] / acc[3])),
                                uint8_t(std::lround(acc[2] / acc[3])), uint8_t(std::lround(std::min(255.0, acc[3])))});
        }
    }
    return out;
}

PixelImage PixelImage::transformed(double degrees, bool mirror) const {
    double turns = degrees / 90.0;
    double nearest = std::round(turns);
    if (std::abs(turns - nearest) < 1e-9) {
        // Quarter turns: every output pixel is exactly one source pixel.
        int q = int(((long long)nearest % 4 + 4) % 4);
        // q is 0 to 3 for negative angles too: -90 degrees gives -1, and (-1 + 4) % 4 = 3, the
        // same as 270 clockwise.
        int ow = q % 2 ? height_ : width_, oh = q % 2 ? width_ : height_;
        PixelImage out(ow, oh);
        for (int y = 0; y < oh; ++y) {
            for (int x = 0; x < ow; ++x) {
                int sx = 0, sy = 0;
                switch (q) { // source of output (x, y) for a clockwise turn
                case 0: sx = x; sy = y; break;
                // In a 3 x 2 source, output (0, 0) reads source (0, 1): the bottom-left pixel
                // lands at the top left, as a clockwise turn requires.
                case 1: sx = y; sy = height_ - 1 - x; break;
                case 2: sx = width_ - 1 - x; sy = height_ - 1 - y; break;
                default: sx = width_ - 1 - y; sy = x; break;
                }
                // Flipping the source column, not the output column, makes the mirror come before
                // the turn.
                if (mirror) sx = width_ - 1 - sx;
                out.setPixel(x, y, pixel(sx, sy));
            }
        }
        return out;
    }
    double rad = degrees * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    int ow = int(std::ceil(std::abs(width_ * cs) + std::abs(height_ * sn))) + 2;
    int oh = int(std::ceil(std::abs(width_ * sn) + std::abs(height_ * cs))) + 2;
    PixelImage out(ow, oh);
    // Halves are kept as doubles so that both centres coincide even for odd sizes.
    double ocx = ow / 2.0, ocy = oh / 2.0, scx = width_ / 2.0, scy = height_ / 2.0;
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            // Undo the clockwise turn (y points down), then the mirror.
            double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
            double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
            if (mirror) u = -u;
            // Goes from centre-based coordinates back to pixel indices. Neighbours outside the
            // source read as transparent from pixel(), which is what fades the turned edges.
            double fx = u + scx - 0.5, fy = v + scy - 0.5;
            int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            double tx = fx - x0, ty = fy - y0;
            // Bilinear in premultiplied colour so transparent neighbours don't darken the edge.
            double acc[4] = {0, 0, 0, 0};
            const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
            const double wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            for (int k = 0; k < 4; ++k) {
                Color4B c = pixel(x0 + ox[k], y0 + oy[k]);
                double a = c.a * wt[k];
                acc[0] += c.r * a;
                acc[1] += c.g * a;
                acc[2] += c.b * a;
                acc[3] += a;
            }
            // Alpha below half a step would round to 0 anyway, and skipping it avoids dividing by
            // a tiny sum.
            if (acc[3] <= 0.5) continue;
            out.setPixel(x, y, {uint8_t(std::lround(acc[0] / acc[3])), uint8_t(std::lround(acc[1] / acc[3])),
                                uint8_t(std::lround(acc[2] / acc[3])), uint8_t(std::lround(std::min(255.0, acc[3])))});
        }
    }
    return out;
}

} // namespace engine
