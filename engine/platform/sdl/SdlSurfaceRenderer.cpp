/*
 * Draws frames in memory instead of a window: create() pairs a 32-bit surface with a software
 * renderer, and the object takes ownership of both. pixelAt() and framePixels() read the surface's
 * memory directly, so each first flushes the draws SDL still has queued.
 */
#include "platform/sdl/SdlSurfaceRenderer.h"

#include "base/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::unique_ptr<SdlSurfaceRenderer> SdlSurfaceRenderer::create(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        logError(std::string("off-screen frame: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError(std::string("off-screen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlSurfaceRenderer>(new SdlSurfaceRenderer(renderer, surface));
}

SdlSurfaceRenderer::SdlSurfaceRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : SdlRenderer(renderer, true), surface_(surface) {
    setComposeTarget(surface->pixels, surface->w, surface->h, surface->pitch);
}

SdlSurfaceRenderer::~SdlSurfaceRenderer() {
    // The software renderer draws into the surface, so it has to go first; the base destructor
    // would run only after the surface was freed.
    destroyRenderer();
    SDL_FreeSurface(surface_);
}

Color4B SdlSurfaceRenderer::pixelAt(int x, int y) {
    if (!sdlRenderer() || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    SDL_RenderFlush(sdlRenderer());
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    // RGB888 carries no alpha, so SDL reports 255 here; only the early return above gives alpha 0.
    SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

std::vector<uint32_t> SdlSurfaceRenderer::framePixels() {
    std::vector<uint32_t> out(size_t(surface_->w) * size_t(surface_->h));
    if (!sdlRenderer()) return out;
    SDL_RenderFlush(sdlRenderer());
    for (int y = 0; y < surface_->h; ++y) {
        // Rows start pitch bytes apart, which may be more than width × 4, so each is copied alone
        // to leave no gaps in the result.
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
        std::memcpy(out.data() + size_t(y) * size_t(surface_->w), row, size_t(surface_->w) * 4);
    }
    return out;
}

} // namespace engine
