// A renderer that draws into an off-screen SDL surface with SDL's software renderer: screenshots
// and the demo without a display, and pixel-exact tests. Never touches the video subsystem.
#pragma once

#include "platform/sdl/SdlRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class SdlSurfaceRenderer : public SdlRenderer {
public:
    /// A `width` × `height` pixel frame (the 480 × 800 design area by default). Check ok().
    static std::unique_ptr<SdlSurfaceRenderer> create(int width = 480, int height = 800);
    ~SdlSurfaceRenderer() override;

    /// The pixel at (x, y) from the frame's top-left, after every queued draw has landed.
    Color4B pixelAt(int x, int y);
    /// Every pixel of the frame, row by row from the top-left (ARGB8888), after every queued draw has landed.
    std::vector<uint32_t> framePixels();
    /// The frame drawn into (ARGB8888).
    SDL_Surface* surface() const { return surface_; }

private:
    SdlSurfaceRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Surface* surface_;
};

} // namespace engine
