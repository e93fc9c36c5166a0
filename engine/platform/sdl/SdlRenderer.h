// The engine's Renderer over an SDL_Renderer: a window's (accelerated or software) or an
// off-screen surface's.
//
// Design points (origin bottom-left) are mapped onto the output pixels (origin top-left), or onto
// the viewport when one is set (letterboxing). Where the frame is in memory, plain copies, fills,
// simple shapes and added light go through the compositor (pixman) instead of SDL's blitters.
// Each sprite takes the cheapest exact way (see docs/platform.md): a plain copy when it is
// axis-aligned; a mirrored or pre-turned copy of small pictures, cached, on the software renderer;
// else the compositor's transformed copy where there is a frame in memory, SDL's rotated copy when
// the transform is a rotation with a uniform scale, triangles for anything else (shear,
// non-uniform scale under rotation).
#pragma once

#include "platform/View.h"
#include "render/Renderer.h"
#include "scene/ParticleSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union pixman_image;
typedef union pixman_image pixman_image_t;

namespace engine {

class PixelImage;

class SdlRenderer : public Renderer, public ParticleSystem::BlendingRenderer {
public:
    /// Which way each drawn picture went, counted since beginFrame (benchmarks, tests).
    struct PathCounts {
        int copies = 0;    ///< plain copies (axis-aligned)
        int variants = 0;  ///< copies of a cached mirrored or pre-turned picture
        int rotated = 0;   ///< SDL rotated copies
        int geometry = 0;  ///< textured triangles
    };

    /// Draws through `renderer` (owned from now on: destroyed with this object); `software` says
    /// whether it is SDL's software renderer (pictures are then pre-turned instead of rotated).
    SdlRenderer(SDL_Renderer* renderer, bool software);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const Rect& source, const Size& size, const AffineTransform& world, Color4B tint,
                     bool flipX, bool flipY) override;
    void fillRect(const Size& size, const AffineTransform& world, Color4B color) override;
    void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
    void drawLine(Vec2 from, Vec2 to, float width, Color4B color) override;
    void drawText(const std::string& text, float height, const AffineTransform& world, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    int beginLayer() override;
    void endLayer() override;
    void drawLayer(int layer, const Rect& source, const Rect& dest, uint8_t alpha) override;
    bool saveFramePng(const std::string& path) override;
    int drawCallCount() const override { return drawCalls_; }
    int cachedPictureCount() const override { return int(variants_.size()); }
    size_t cachedPictureBytes() const override { return variantBytes_; }
    void setAdditiveBlending(bool on) override { additive_ = on; }

    /// The SDL renderer drawn with (owned by this object).
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    /// Whether this is SDL's software renderer (prepared copies are used only then).
    bool isSoftware() const { return software_; }
    /// Re-reads the output size in pixels (call after the window was resized).
    void updateOutputSize();
    /// Draws the design area into this part of the output only (letterboxing); the rest stays
    /// the clear colour. The output size then reads the viewport's.
    void setViewport(const Viewport& viewport);
    /// The output size in pixels.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    /// How the pictures of the frame being drawn were drawn.
    const PathCounts& pathCounts() const { return paths_; }
    /// Bytes held by cached mirrored, pre-turned and pre-tinted pictures; at most `bytes` are kept (LRU).
    size_t variantCacheBytes() const { return variantBytes_; }
    void setVariantCacheLimit(size_t bytes) { variantLimit_ = bytes; }

    /// Whether plain copies, fills and flat or picture-filled shapes go through the compositor
    /// (pixman) into the frame instead of SDL's blitters: on by default where there is a frame to
    /// compose into; off draws exactly as SDL's software renderer alone (benchmarks, tests).
    void setCompositing(bool on) { compositing_ = on; }
    bool isCompositing() const { return target_ && compositing_; }

protected:
    /// Destroys every SDL texture and the SDL renderer (derived destructors call it first).
    void destroyRenderer();
    /// The pixels SDL's software renderer draws into (XRGB8888), for the compositor to draw there too.
    void setComposeTarget(void* pixels, int width, int height, int pitch);

private:
    struct Picture;
    struct Variant;
    struct Clip {
        int x0, y0, x1, y1;
    };

    /// Finds or makes the SDL copy of `texture`; null when nothing can be drawn.
    Picture* pictureFor(const Texture& texture);
    SDL_Texture* upload(const PixelImage& image);
    void drawPicture(Picture& picture, const Rect& source, const Size& size, const AffineTransform& world, Color4B tint,
                     bool flipX, bool flipY);
    /// A cached copy of the picture's `src` part, mirrored, turned index/steps of a circle,
    /// modulated by `tint` and resized to dw × dh (0: not resized); null while only a candidate.
    Variant* variantFor(Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror, Color4B tint, int dw, int dh,
                        bool now = false);
    /// SDL's texture of a prepared copy, made from the compositor's when there is none.
    SDL_Texture* textureOf(Variant& v);
    bool hasVariant(const Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror) const;
    void evictVariants();
    void applyClip();
    static pixman_image_t* premultiplied(const PixelImage& image);
    /// The compositor's copy of the picture, made on first use (the straight pixels are then dropped).
    static pixman_image_t* imageOf(Picture& picture);
    /// Straight-alpha pixels of a premultiplied image, or of its `part` (clipped to it).
    static PixelImage straight(pixman_image_t* image, const SDL_Rect* part = nullptr);
    /// The picture's straight pixels: its own, or made from its premultiplied copy into `scratch`.
    static const PixelImage& pixelsOf(const Picture& picture, PixelImage& scratch);
    /// The straight pixels of the picture's `part` (a sheet's frame: only that part is converted).
    static PixelImage cropOf(const Picture& picture, const SDL_Rect& part);
    /// SDL's texture of the picture for this renderer, made on first use; null when that failed.
    SDL_Texture* textureFor(Picture& picture);
    /// On screen (not into a layer): the compositor can draw.
    bool composing() const { return target_ && compositing_ && layerStack_.empty(); }
    /// A 1:1 copy of `from` at `dst`, faded by mod.a; false when the compositor cannot take it.
    bool composite(pixman_image_t* image, const SDL_Rect& from, const SDL_Rect& dst, Color4B mod, bool opaque);
    /// Textured triangles sharing one mapping, or flat ones of one colour; false when it cannot.
    bool compositeTriangles(pixman_image_t* image, int texW, int texH, const std::vector<Vertex>& vertices, size_t n);
    /// The `src` part of the picture (exactly `exact`) drawn as the parallelogram from output
    /// pixel O along U (its top edge) and V (its left edge); false when the compositor cannot take it.
    bool composeTransformed(Picture& picture, const SDL_Rect& src, const Rect& exact, Vec2 O, Vec2 U, Vec2 V, Color4B mod);
    /// `image` from (srcX, srcY) onto `dst` of the frame, faded by mod.a and, for added light,
    /// tinted by mod's colour (a per-channel mask); `replaces`: a plain copy.
    void compose(pixman_image_t* image, int srcX, int srcY, const SDL_Rect& dst, Color4B mod, bool replaces);
    /// A solid mask of `alpha`, kept.
    pixman_image_t* fade(uint8_t alpha);
    /// Back to drawing on screen (from a layer), inside the viewport.
    void targetScreen();
    void prepare(SDL_Texture* texture, Color4B tint, bool opaque);
    Vec2 toPixels(Vec2 design) const { return {design.x * scaleX_, (designH_ - design.y) * scaleY_}; }
    bool clippedOut(float x0, float y0, float x1, float y1) const;

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    uint64_t id_ = 0;
    std::shared_ptr<int> alive_;
    int outW_ = 480, outH_ = 800;
    Viewport viewport_;
    bool hasViewport_ = false;
    float designH_ = 800;
    float scaleX_ = 1, scaleY_ = 1;
    Color4B clear_{0, 0, 0, 255};
    bool additive_ = false;
    int drawCalls_ = 0;
    PathCounts paths_;
    uint64_t frame_ = 0;

    std::vector<Clip> clips_;
    struct Layer {
        SDL_Texture* texture = nullptr;
        bool used = false;
    };
    std::vector<Layer> layers_;
    std::vector<int> layerStack_;
    std::vector<std::vector<Clip>> savedClips_;

    struct VariantKey {
        uint64_t picture, rect, mode, size;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantHash {
        size_t operator()(const VariantKey& k) const {
            return size_t(k.picture * 0x9E3779B97F4A7C15ull ^ (k.rect + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^
                          (k.mode + k.size * 0x94D049BB133111EBull));
        }
    };
    static VariantKey variantKey(const Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror, Color4B tint, int dw,
                                 int dh);
    std::unordered_map<VariantKey, std::unique_ptr<Variant>, VariantHash> variants_;
    size_t variantBytes_ = 0;
    size_t variantLimit_ = 5u << 20;

    std::unique_ptr<Picture> font_;
    pixman_image_t* target_ = nullptr;
    bool compositing_ = true;
    std::array<pixman_image_t*, 256> fades_{};
};

} // namespace engine
