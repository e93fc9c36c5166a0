// The drawing interface every backend implements. Nodes call it while visiting the scene.
//
// Coordinates are design points, origin bottom-left; transforms map a quad's local space (origin
// at its bottom-left corner) to design space. A backend that draws nothing (headless) is valid.
#pragma once

#include "base/AffineTransform.h"
#include "base/Color4B.h"
#include "base/Rect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Texture;

/// One vertex of a textured triangle list.
struct Vertex {
    Vec2 position; ///< design points
    Vec2 uv;       ///< texture coordinates in [0, 1], v = 0 at the picture's top
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame cleared to `clear`.
    virtual void beginFrame(Color4B clear) {}
    virtual void endFrame() {}

    /// Draws the `source` rectangle of `texture` (pixels, origin top-left) as a quad of `size`
    /// points mapped through `world`, modulated by `tint` (its alpha is the opacity).
    virtual void drawTexture(const Texture& texture, const Rect& source, const Size& size, const AffineTransform& world,
                             Color4B tint, bool flipX, bool flipY) {}
    /// Fills a `size` quad mapped through `world`.
    virtual void fillRect(const Size& size, const AffineTransform& world, Color4B color) {}
    /// Textured (or, with a null texture, flat) triangles.
    virtual void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) {}
    /// A line of `width` points.
    virtual void drawLine(Vec2 from, Vec2 to, float width, Color4B color) {}
    /// Draws `text` with the backend's built-in font, `height` points tall, its bottom-left at
    /// the origin of `world`.
    virtual void drawText(const std::string& text, float height, const AffineTransform& world, Color4B color) {}
    /// Width in points of `text` at `height` in the built-in font.
    virtual float measureText(const std::string& text, float height) const { return text.size() * height * 0.6f; }

    /// Restricts drawing to the intersection of `worldRect` and the current clip until popClip.
    virtual void pushClip(const Rect& worldRect) {}
    virtual void popClip() {}

    /// Redirects drawing into an off-screen layer the size of the design area; endLayer() returns
    /// a handle usable with drawLayer until the frame ends. Used by scene transitions.
    virtual int beginLayer() { return 0; }
    virtual void endLayer() {}
    /// Draws the `source` part (design points) of a captured layer at `dest`, with `alpha`.
    virtual void drawLayer(int layer, const Rect& source, const Rect& dest, uint8_t alpha) {}

    /// Writes the last finished frame as a PNG; false (with a message) when this renderer keeps no pixels.
    virtual bool saveFramePng(const std::string& path) { return false; }

    /// Number of draw calls since beginFrame (for tests and benchmarks).
    virtual int drawCallCount() const { return 0; }
    /// Prepared copies of pictures the renderer keeps (mirrored, turned, tinted), and their bytes.
    virtual int cachedPictureCount() const { return 0; }
    virtual size_t cachedPictureBytes() const { return 0; }
};

} // namespace engine
