// An RGBA picture in memory (straight alpha, rows top to bottom, 4 bytes per pixel R G B A).
//
// The placeholder rasteriser draws into one; the SDL renderer keeps one beside every texture so
// it can build mirrored and pre-rotated copies of small pictures without SDL's slow rotation.
#pragma once

#include "base/Color4B.h"

#include <cstdint>
#include <vector>

namespace engine {

class PixelImage {
public:
    PixelImage() = default;
    /// A `width` × `height` picture (sizes below 0 count as 0) filled with `fill`.
    PixelImage(int width, int height, Color4B fill = {0, 0, 0, 0});

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// True for a picture of no pixels.
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// The pixel bytes, row after row, width() * 4 bytes per row.
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    /// The pixel at (x, y) from the top-left; transparent black outside the picture.
    Color4B pixel(int x, int y) const;
    /// Replaces the pixel at (x, y); outside the picture nothing happens.
    void setPixel(int x, int y, Color4B c);
    /// Paints `c` over the pixel with `coverage` (0..1) of it covered ("over" compositing).
    void blend(int x, int y, Color4B c, float coverage);

    /// The part (x, y, w, h) of this picture, clipped to it.
    PixelImage crop(int x, int y, int w, int h) const;
    /// This picture mirrored left-right when `mirror`, then turned `degrees` clockwise (as seen on
    /// screen) about its centre. The result is the turned picture's bounding box: exactly h × w
    /// pixels for quarter turns (a pure reshuffle of pixels), else a box with a transparent margin
    /// whose centre is the source's centre, sampled bilinearly so its edges are smooth.
    PixelImage transformed(double degrees, bool mirror) const;
    /// The size transformed() gives for a `width` × `height` picture.
    static void transformedSize(int width, int height, double degrees, int& outWidth, int& outHeight);
    /// This picture resampled to `width` × `height` (bilinear, in premultiplied colour).
    PixelImage resized(int width, int height) const;
    /// Whether every pixel is fully opaque.
    bool isOpaque() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
