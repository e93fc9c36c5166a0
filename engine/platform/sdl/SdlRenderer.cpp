#include "platform/sdl/SdlRenderer.h"

#include "base/Log.h"
#include "director/Director.h"
#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/PixelImage.h"
#include "platform/sdl/PlaceholderRasterizer.h"
#include "render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {
namespace {

constexpr uint32_t kPictureMagic = 0x5A515650; // "ZQVP"
constexpr int kMaxTurnedSide = 64;             // pictures pre-turned at any angle: at most 64 × 64
constexpr int kMaxQuarterPixels = 1024 * 1024; // mirrored / quarter-turned copies: at most 1 Mpx
constexpr int kMaxPreparedPixels = 512 * 512;  // pictures prepared (tinted, resized) into cached copies
constexpr size_t kMaxVariants = 8192;          // cached copies and candidates, whatever their size
constexpr float kAlignEpsilon = 1e-3f;         // pixels

std::atomic<uint64_t> gNextRendererId{1};
std::atomic<uint64_t> gNextPictureId{1};

pixman_color_t premultipliedColor(Color4B c);

int roundi(float v) {
    return int(std::lround(v));
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// How the compositor lays a picture or a fill down: added light, a plain copy (`replaces`: opaque
// at full opacity), or blended.
pixman_op_t blendOp(bool additive, bool replaces) {
    return additive ? PIXMAN_OP_ADD : replaces ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
}

pixman_color_t premultipliedColor(Color4B c) {
    auto mul = [&](uint8_t v) { return uint16_t((uint32_t(v) * c.a + 127) / 255 * 257); };
    return {mul(c.r), mul(c.g), mul(c.b), uint16_t(c.a * 257)};
}

} // namespace

// The SDL side of one engine texture, kept in Texture::backendData: the pixels (decoded file or
// rasterised placeholder) and one SDL texture per renderer that drew it. Once the compositor has
// its premultiplied copy that copy is the only one kept: the straight pixels are made again from
// it when SDL or a prepared copy needs them (exact for opaque and fully transparent pixels).
struct SdlRenderer::Picture {
    struct Slot {
        uint64_t renderer;
        std::weak_ptr<int> alive;
        SDL_Texture* texture;
    };
    uint32_t magic = kPictureMagic;
    uint64_t id = gNextPictureId++;
    PixelImage pixels; ///< straight pixels; empty once `image` is made
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<Slot> slots;
    pixman_image_t* image = nullptr; ///< premultiplied copy for the compositor, made on first use

    ~Picture() {
        if (image) pixman_image_unref(image);
        for (const Slot& s : slots) {
            if (s.texture && !s.alive.expired()) SDL_DestroyTexture(s.texture);
        }
    }
};

struct SdlRenderer::Variant {
    SDL_Texture* texture = nullptr;  ///< SDL's copy (both null while only a candidate)
    pixman_image_t* image = nullptr; ///< the compositor's copy (premultiplied)
    int w = 0, h = 0;
    bool opaque = false;
    uint64_t lastFrame = 0;
    size_t bytes = 0;

    Variant() = default;
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    bool made() const { return texture || image; }
    ~Variant() {
        if (texture) SDL_DestroyTexture(texture);
        if (image) pixman_image_unref(image);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software), id_(gNextRendererId++), alive_(std::make_shared<int>(1)) {
    updateOutputSize();
    // The font: every glyph white on transparent, 16 cells per row.
    font_ = std::make_unique<Picture>();
    font_->pixels = PixelImage(16 * BitmapFont::kCellWidth, 6 * BitmapFont::kCellHeight);
    for (int g = 0; g < BitmapFont::kGlyphCount; ++g) {
        char c = char(BitmapFont::kFirstChar + g);
        if (g == BitmapFont::kGlyphCount - 1) c = '\x7f';
        for (int y = 0; y < BitmapFont::kCellHeight; ++y)
            for (int x = 0; x < BitmapFont::kCellWidth; ++x)
                if (BitmapFont::ink(c, x, y))
                    font_->pixels.setPixel(g % 16 * BitmapFont::kCellWidth + x, g / 16 * BitmapFont::kCellHeight + y, {255, 255, 255, 255});
    }
    font_->width = font_->pixels.width();
    font_->height = font_->pixels.height();
}

SdlRenderer::~SdlRenderer() { destroyRenderer(); }

void SdlRenderer::destroyRenderer() {
    if (!renderer_) return;
    font_.reset();
    variants_.clear();
    for (pixman_image_t*& f : fades_) {
        if (f) pixman_image_unref(f);
        f = nullptr;
    }
    if (target_) pixman_image_unref(target_);
    target_ = nullptr;
    variantBytes_ = 0;
    for (Layer& l : layers_) SDL_DestroyTexture(l.texture);
    layers_.clear();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    alive_.reset();
}

void SdlRenderer::updateOutputSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (hasViewport_) return; // the viewport gives the size
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0 && (w != outW_ || h != outH_)) {
        outW_ = w;
        outH_ = h;
        for (Layer& l : layers_) SDL_DestroyTexture(l.texture);
        layers_.clear();
    }
}

void SdlRenderer::setViewport(const Viewport& viewport) {
    if (!renderer_) return;
    hasViewport_ = true;
    viewport_ = viewport;
    if (viewport.width != outW_ || viewport.height != outH_) {
        outW_ = viewport.width;
        outH_ = viewport.height;
        for (Layer& l : layers_) SDL_DestroyTexture(l.texture);
        layers_.clear();
    }
    if (layerStack_.empty()) targetScreen();
}

void SdlRenderer::targetScreen() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!hasViewport_) return;
    SDL_Rect r{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(renderer_, &r);
}

// --- frames -------------------------------------------------------------------------------------

void SdlRenderer::beginFrame(Color4B clear) {
    if (!renderer_) return;
    ++frame_;
    drawCalls_ = 0;
    paths_ = {};
    additive_ = false;
    if (!layerStack_.empty()) {
        layerStack_.clear();
        savedClips_.clear();
        targetScreen();
    }
    for (Layer& l : layers_) l.used = false;
    Size win = Director::instance().getWinSize();
    designH_ = win.height;
    scaleX_ = win.width > 0 ? float(outW_) / win.width : 1;
    scaleY_ = win.height > 0 ? float(outH_) / win.height : 1;
    clips_.clear();
    applyClip();
    clear_ = clear;
    if (target_) {
        // Ordinary stores, so the frame is still in the cache for the draws that follow (SDL's
        // clear streams past it).
        pixman_color_t c = premultipliedColor({clear.r, clear.g, clear.b, 255});
        pixman_box32_t box{0, 0, pixman_image_get_width(target_), pixman_image_get_height(target_)};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &c, 1, &box);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    if (!renderer_) return;
    if (!layerStack_.empty()) {
        logError("renderer: a layer was begun and not ended this frame");
        layerStack_.clear();
        savedClips_.clear();
        targetScreen();
    }
    // A layer lives while a transition uses it, not for the rest of the run (a frame's worth each).
    while (!layers_.empty() && !layers_.back().used) {
        SDL_DestroyTexture(layers_.back().texture);
        layers_.pop_back();
    }
    // The frame is read straight from memory when shown: SDL's queued draws must have landed.
    if (target_) SDL_RenderFlush(renderer_);
    if (variantBytes_ > variantLimit_ || variants_.size() > kMaxVariants) evictVariants();
}

// --- pictures -----------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::upload(const PixelImage& image) {
    if (image.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
    if (!t) return nullptr;
    std::vector<uint8_t> argb(size_t(image.width()) * size_t(image.height()) * 4);
    SDL_ConvertPixels(image.width(), image.height(), SDL_PIXELFORMAT_RGBA32, image.data(), image.width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width() * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), image.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return t;
}

SdlRenderer::Picture* SdlRenderer::pictureFor(const Texture& texture) {
    auto& data = const_cast<Texture&>(texture).backendData;
    auto* picture = static_cast<Picture*>(data.get());
    if (!picture || picture->magic != kPictureMagic) {
        auto made = std::make_shared<Picture>();
        if (!texture.getFullPath().empty()) {
            if (SDL_Surface* loaded = IMG_Load(texture.getFullPath().c_str())) {
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
                    made->pixels = PixelImage(rgba->w, rgba->h);
                    for (int y = 0; y < rgba->h; ++y)
                        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4,
                                    made->pixels.data() + size_t(y) * size_t(rgba->w) * 4);
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(loaded);
            }
            if (made->pixels.empty()) {
                logError("picture \"" + texture.getName() + "\": cannot decode " + texture.getFullPath() + " (" + IMG_GetError() +
                         "); drawing a checker instead");
                made->pixels = PlaceholderRasterizer::brokenPicture(texture.getPixelsWide(), texture.getPixelsHigh());
            }
        } else if (const PlaceholderLook* look = texture.getPlaceholder()) {
            made->pixels = PlaceholderRasterizer::rasterize(*look);
        } else {
            made->pixels = PlaceholderRasterizer::brokenPicture(texture.getPixelsWide(), texture.getPixelsHigh());
        }
        made->opaque = made->pixels.isOpaque();
        made->width = made->pixels.width();
        made->height = made->pixels.height();
        picture = made.get();
        data = std::move(made);
    }
    return picture;
}

void SdlRenderer::prepare(SDL_Texture* texture, Color4B tint, bool opaque) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // A fully opaque picture drawn at full opacity needs no blending: a plain pixel copy.
    SDL_BlendMode mode = additive_ ? SDL_BLENDMODE_ADD : opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, mode);
}

// --- the compositor -------------------------------------------------------------------------------

pixman_image_t* SdlRenderer::premultiplied(const PixelImage& image) {
    if (image.empty()) return nullptr;
    pixman_image_t* made = pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width(), image.height(), nullptr, 0);
    if (!made) return nullptr;
    uint32_t* out = pixman_image_get_data(made);
    const int stride = pixman_image_get_stride(made) / 4;
    const uint8_t* in = image.data();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, in += 4) {
            uint32_t a = in[3];
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            out[y * stride + x] = a << 24 | mul(in[0]) << 16 | mul(in[1]) << 8 | mul(in[2]);
        }
    }
    return made;
}

pixman_image_t* SdlRenderer::imageOf(Picture& picture) {
    if (!picture.image) {
        picture.image = premultiplied(picture.pixels);
        if (picture.image) picture.pixels = PixelImage(); // held once, premultiplied
    }
    return picture.image;
}

PixelImage SdlRenderer::straight(pixman_image_t* image, const SDL_Rect* part) {
    const int iw = pixman_image_get_width(image), ih = pixman_image_get_height(image);
    int x0 = 0, y0 = 0, x1 = iw, y1 = ih;
    if (part) {
        x0 = std::clamp(part->x, 0, iw), y0 = std::clamp(part->y, 0, ih);
        x1 = std::clamp(part->x + part->w, x0, iw), y1 = std::clamp(part->y + part->h, y0, ih);
    }
    PixelImage out(x1 - x0, y1 - y0);
    const uint32_t* in = pixman_image_get_data(image);
    const int stride = pixman_image_get_stride(image) / 4;
    uint8_t* o = out.data();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, o += 4) {
            uint32_t p = in[y * stride + x], a = p >> 24;
            auto un = [a](uint32_t c) { return uint8_t(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
            o[0] = un(p >> 16 & 0xFF);
            o[1] = un(p >> 8 & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = uint8_t(a);
        }
    }
    return out;
}

const PixelImage& SdlRenderer::pixelsOf(const Picture& picture, PixelImage& scratch) {
    if (!picture.pixels.empty() || !picture.image) return picture.pixels;
    scratch = straight(picture.image);
    return scratch;
}

PixelImage SdlRenderer::cropOf(const Picture& picture, const SDL_Rect& part) {
    if (!picture.pixels.empty() || !picture.image) return picture.pixels.crop(part.x, part.y, part.w, part.h);
    return straight(picture.image, &part);
}

SDL_Texture* SdlRenderer::textureFor(Picture& picture) {
    for (const Picture::Slot& s : picture.slots)
        if (s.renderer == id_) return s.texture; // null: the upload failed before
    PixelImage scratch;
    SDL_Texture* made = upload(pixelsOf(picture, scratch));
    picture.slots.push_back({id_, alive_, made});
    if (!made)
        logError(std::string("renderer: cannot make a texture of ") + std::to_string(picture.width) + "x" +
                 std::to_string(picture.height) + " pixels: " + SDL_GetError());
    return made;
}

void SdlRenderer::setComposeTarget(void* pixels, int width, int height, int pitch) {
    if (target_) pixman_image_unref(target_);
    target_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, static_cast<uint32_t*>(pixels), pitch);
}

bool SdlRenderer::composite(pixman_image_t* image, const SDL_Rect& from, const SDL_Rect& dst, Color4B mod, bool opaque) {
    // A resized copy, or a colour-tinted one blended normally, stays with SDL (the prepared-copy
    // cache turns the ones that come back into plain copies). Added light takes its tint as a
    // per-channel mask: the light added is the picture's times the tint's.
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
    if (!composing() || from.w != dst.w || from.h != dst.h || (tinted && !additive_)) return false;
    compose(image, from.x, from.y, dst, mod, opaque && mod.a == 255);
    return true;
}

void SdlRenderer::compose(pixman_image_t* image, int srcX, int srcY, const SDL_Rect& dst, Color4B mod, bool replaces) {
    SDL_RenderFlush(renderer_);
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
    pixman_image_t* mask = mod.a == 255 ? nullptr : fade(mod.a);
    if (tinted) {
        pixman_color_t c = premultipliedColor(mod);
        mask = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(mask, 1);
    }
    pixman_image_composite32(blendOp(additive_, replaces), image, mask, target_, srcX, srcY, 0, 0, dst.x, dst.y, dst.w, dst.h);
    if (tinted) pixman_image_unref(mask);
}

// A picture under any affine transform, sampled at the nearest pixel as SDL's software renderer
// does: the output pixel's centre is mapped back into the source rectangle, a view of the
// picture's own pixels (nothing outside it shows). Tinted colours blended normally stay with SDL.
bool SdlRenderer::composeTransformed(Picture& picture, const SDL_Rect& src, const Rect& exact, Vec2 O, Vec2 U, Vec2 V,
                                     Color4B mod) {
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
    if (!composing() || (tinted && !additive_)) return false;
    pixman_image_t* image = imageOf(picture);
    if (!image || src.x < 0 || src.y < 0 || src.x + src.w > picture.width || src.y + src.h > picture.height) return false;
    // Output = O + U (s - sx0) / sw + V (t - sy0) / sh, inverted.
    const double a = U.x / exact.size.width, b = V.x / exact.size.height;
    const double c = U.y / exact.size.width, d = V.y / exact.size.height;
    const double det = a * d - b * c;
    if (std::abs(det) < 1e-9) return true; // a line at most: nothing to draw
    const double ox = exact.origin.x - src.x, oy = exact.origin.y - src.y;
    pixman_transform_t t = {{{pixman_double_to_fixed(d / det), pixman_double_to_fixed(-b / det),
                              pixman_double_to_fixed(ox + (-d * O.x + b * O.y) / det)},
                             {pixman_double_to_fixed(-c / det), pixman_double_to_fixed(a / det),
                              pixman_double_to_fixed(oy + (c * O.x - a * O.y) / det)},
                             {0, 0, pixman_fixed_1}}};
    const int stride = pixman_image_get_stride(image);
    auto* rows = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    auto* first = reinterpret_cast<uint32_t*>(rows + size_t(src.y) * size_t(stride)) + src.x;
    pixman_image_t* view = pixman_image_create_bits(PIXMAN_a8r8g8b8, src.w, src.h, first, stride);
    if (!view) return false;
    pixman_image_set_transform(view, &t);
    pixman_image_set_filter(view, PIXMAN_FILTER_NEAREST, nullptr, 0);
    float xs[4] = {O.x, O.x + U.x, O.x + V.x, O.x + U.x + V.x}, ys[4] = {O.y, O.y + U.y, O.y + V.y, O.y + U.y + V.y};
    const int x0 = std::max(0, int(std::floor(*std::min_element(xs, xs + 4))));
    const int y0 = std::max(0, int(std::floor(*std::min_element(ys, ys + 4))));
    const int x1 = std::min(pixman_image_get_width(target_), int(std::ceil(*std::max_element(xs, xs + 4))));
    const int y1 = std::min(pixman_image_get_height(target_), int(std::ceil(*std::max_element(ys, ys + 4))));
    if (x1 > x0 && y1 > y0) compose(view, x0, y0, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, mod, false);
    pixman_image_unref(view);
    return true;
}

pixman_image_t* SdlRenderer::fade(uint8_t alpha) {
    pixman_image_t*& f = fades_[alpha];
    if (!f) {
        pixman_color_t c{0, 0, 0, uint16_t(alpha * 257)};
        f = pixman_image_create_solid_fill(&c);
    }
    return f;
}

bool SdlRenderer::clippedOut(float x0, float y0, float x1, float y1) const {
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        return x1 <= float(c.x0) || x0 >= float(c.x1) || y1 <= float(c.y0) || y0 >= float(c.y1);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= float(outW_) || y0 >= float(outH_);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Size& size, const AffineTransform& world,
                              Color4B tint, bool flipX, bool flipY) {
    if (!renderer_ || tint.a == 0) return;
    if (Picture* picture = pictureFor(texture)) drawPicture(*picture, source, size, world, tint, flipX, flipY);
}

void SdlRenderer::drawPicture(Picture& picture, const Rect& source, const Size& size, const AffineTransform& world, Color4B tint,
                              bool flipX, bool flipY) {
    if (!clips_.empty() && (clips_.back().x1 <= clips_.back().x0 || clips_.back().y1 <= clips_.back().y0)) return;
    // SDL's copy of the picture, made the first time SDL draws it (the compositor may never need it).
    auto sdlTexture = [&] { return textureFor(picture); };
    if (!composing() && !sdlTexture()) return;
    const int texW = picture.width, texH = picture.height;
    float sx0 = std::clamp(source.origin.x, 0.0f, float(texW)), sy0 = std::clamp(source.origin.y, 0.0f, float(texH));
    float sx1 = std::clamp(source.origin.x + source.size.width, 0.0f, float(texW));
    float sy1 = std::clamp(source.origin.y + source.size.height, 0.0f, float(texH));
    float sw = sx1 - sx0, sh = sy1 - sy0;
    if (sw <= 0 || sh <= 0 || size.width <= 0 || size.height <= 0) return;

    // The quad's local space to output pixels: x' = A x + C y + TX, y' = B x + D y + TY.
    const float A = scaleX_ * world.a, C = scaleX_ * world.c, TX = scaleX_ * world.tx;
    const float B = -scaleY_ * world.b, D = -scaleY_ * world.d, TY = scaleY_ * (designH_ - world.ty);
    // The picture's top-left corner, and its top and left edges, in output pixels.
    float lx0 = flipX ? size.width : 0, lx1 = flipX ? 0 : size.width;
    float ly0 = flipY ? 0 : size.height, ly1 = flipY ? size.height : 0;
    Vec2 O{A * lx0 + C * ly0 + TX, B * lx0 + D * ly0 + TY};
    Vec2 U{A * (lx1 - lx0), B * (lx1 - lx0)};
    Vec2 V{C * (ly1 - ly0), D * (ly1 - ly0)};
    float bx0 = O.x + std::min(0.0f, U.x) + std::min(0.0f, V.x), bx1 = O.x + std::max(0.0f, U.x) + std::max(0.0f, V.x);
    float by0 = O.y + std::min(0.0f, U.y) + std::min(0.0f, V.y), by1 = O.y + std::max(0.0f, U.y) + std::max(0.0f, V.y);
    if (clippedOut(bx0, by0, bx1, by1)) return;

    SDL_Rect src{roundi(sx0), roundi(sy0), std::max(1, roundi(sw)), std::max(1, roundi(sh))};
    const Color4B white{255, 255, 255, 255};
    // Through the compositor when it can take the copy, else SDL's blit.
    // A prepared copy gets SDL's texture only when the compositor cannot take it: most never need one.
    auto copy = [&](SDL_Texture* t, pixman_image_t* image, const SDL_Rect* from, const SDL_Rect& dst, Color4B mod, bool opaque,
                    Variant* prepared = nullptr) {
        if (image && composite(image, from ? *from : SDL_Rect{0, 0, dst.w, dst.h}, dst, mod, opaque)) {
            ++drawCalls_;
            return;
        }
        if (!t && prepared) t = textureOf(*prepared);
        if (!t) return;
        prepare(t, mod, opaque);
        SDL_RenderCopy(renderer_, t, from, &dst);
        ++drawCalls_;
    };
    auto pixelRect = [](float x0, float y0, float x1, float y1) {
        return SDL_Rect{roundi(x0), roundi(y0), roundi(x1) - roundi(x0), roundi(y1) - roundi(y0)};
    };
    // On the software renderer only a plain 1:1 copy takes SDL's fast blend: a tinted, faded or
    // scaled copy costs several times more. So a picture drawn the same way in more than one
    // frame is prepared once — turned, mirrored, tinted exactly as SDL would modulate it and
    // resampled to its size on screen — and then copied 1:1. Returns false when the caller must
    // draw the picture itself.
    auto drawPrepared = [&](int steps, int index, bool mirror, const SDL_Rect& dst) {
        if (dst.w <= 0 || dst.h <= 0) return true;
        const bool plain = steps == 4 && index == 0 && !mirror;
        if (software_ && src.w * src.h <= kMaxPreparedPixels && dst.w * dst.h <= kMaxPreparedPixels) {
            int nw = 0, nh = 0;
            PixelImage::transformedSize(src.w, src.h, 360.0 * index / steps, nw, nh);
            bool scaled = dst.w != nw || dst.h != nh;
            // The compositor fades a copy itself (a solid mask) as fast as a plain copy: only a
            // colour tint or a resize is worth a prepared copy there.
            bool fadeOnly = tint.r == 255 && tint.g == 255 && tint.b == 255 && composing();
            if (scaled || (tint != white && !fadeOnly)) {
                // A turned copy must be made now anyway when there is none yet: make the
                // prepared one straight away instead.
                bool now = !plain && !hasVariant(picture, src, steps, index, mirror);
                if (Variant* v =
                        variantFor(picture, src, steps, index, mirror, tint, scaled ? dst.w : 0, scaled ? dst.h : 0, now)) {
                    copy(nullptr, v->image, nullptr, dst, white, v->opaque, v);
                    ++paths_.variants;
                    return true;
                }
            }
        }
        if (plain) return false;
        Variant* v = variantFor(picture, src, steps, index, mirror, white, 0, 0, true);
        if (!v) return false;
        copy(nullptr, v->image, nullptr, dst, tint, v->opaque, v);
        ++paths_.variants;
        return true;
    };
    // A turned copy is its bounding box centred where the picture's centre lands.
    auto turnedRect = [&](int steps, int index, Vec2 centre, float kx, float ky) {
        int w = 0, h = 0;
        PixelImage::transformedSize(src.w, src.h, 360.0 * index / steps, w, h);
        return pixelRect(centre.x - kx * float(w) / 2, centre.y - ky * float(h) / 2, centre.x + kx * float(w) / 2,
                         centre.y + ky * float(h) / 2);
    };
    auto drawVariant = [&](int steps, int index, bool mirror, Vec2 centre, float kx, float ky) {
        return drawPrepared(steps, index, mirror, turnedRect(steps, index, centre, kx, ky));
    };

    // 1. Axis-aligned: a plain copy, or a mirrored one.
    if (std::abs(U.y) <= kAlignEpsilon && std::abs(V.x) <= kAlignEpsilon) {
        bool mirrorH = U.x < 0, mirrorV = V.y < 0;
        float x0 = std::min(O.x, O.x + U.x), x1 = std::max(O.x, O.x + U.x);
        float y0 = std::min(O.y, O.y + V.y), y1 = std::max(O.y, O.y + V.y);
        SDL_Rect dst = pixelRect(x0, y0, x1, y1);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!mirrorH && !mirrorV) {
            if (drawPrepared(4, 0, false, dst)) return;
            pixman_image_t* image = composing() ? imageOf(picture) : nullptr;
            if (image && composite(image, src, dst, tint, picture.opaque)) ++drawCalls_;
            else copy(sdlTexture(), nullptr, &src, dst, tint, picture.opaque);
            ++paths_.copies;
            return;
        }
        // Left-right mirror; top-bottom is a mirror and a half turn; both is a half turn.
        if (software_ && src.w * src.h <= kMaxQuarterPixels && drawPrepared(4, mirrorV ? 2 : 0, mirrorH != mirrorV, dst)) return;
        SDL_Texture* texture = sdlTexture();
        if (!texture) return;
        prepare(texture, tint, picture.opaque);
        int flip = (mirrorH ? SDL_FLIP_HORIZONTAL : 0) | (mirrorV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        ++drawCalls_;
        ++paths_.rotated;
        return;
    }

    // 2. A rotation with one scale in design space (maybe mirrored): pre-turned copy or SDL's
    // rotated copy. Lengths and right angles are checked to half a pixel over the picture.
    Vec2 Ud{U.x / scaleX_, U.y / scaleY_}, Vd{V.x / scaleX_, V.y / scaleY_};
    float lu = Ud.length(), lv = Vd.length();
    float extent = std::max(U.length(), V.length());
    if (lu > 0 && lv > 0) {
        float ku = lu / sw, kv = lv / sh;
        float k = (ku + kv) / 2;
        float maxScale = std::max(scaleX_, scaleY_);
        bool similar = std::abs(ku - kv) * std::max(sw, sh) * maxScale <= 0.5f &&
                       std::abs(Ud.dot(Vd)) / (lu * lv) * extent <= 0.5f;
        if (similar) {
            bool mirror = Ud.x * Vd.y - Ud.y * Vd.x < 0;
            double degrees = std::atan2(-double(Vd.x), double(Vd.y)) * 180.0 / std::numbers::pi;
            if (degrees < 0) degrees += 360;
            Vec2 centre = O + (U + V) * 0.5f;
            float radius = 0.5f * std::sqrt(U.length() * U.length() + V.length() * V.length());
            bool uniform = std::abs(scaleX_ - scaleY_) * std::max(sw, sh) * k <= 0.5f;
            double quarter = std::round(degrees / 90.0);
            bool isQuarter = std::abs(degrees - quarter * 90.0) * std::numbers::pi / 180.0 * radius <= 0.05;
            if (software_) {
                if (isQuarter && src.w * src.h <= kMaxQuarterPixels &&
                    drawVariant(4, int(quarter) % 4, mirror, centre, k * scaleX_, k * scaleY_))
                    return;
                if (!isQuarter && src.w <= kMaxTurnedSide && src.h <= kMaxTurnedSide) {
                    // Enough angles that the corner is never more than 0.75 pixel off.
                    int steps = std::clamp(int(std::ceil(2 * std::numbers::pi * radius / 1.5 / 8.0)) * 8, 8, 720);
                    int index = int(std::lround(degrees / 360.0 * steps)) % steps;
                    if (drawVariant(steps, index, mirror, centre, k * scaleX_, k * scaleY_)) return;
                }
            }
            if (composeTransformed(picture, src, {sx0, sy0, sw, sh}, O, U, V, tint)) {
                ++drawCalls_;
                ++paths_.rotated;
                return;
            }
            if (uniform) {
                float w = k * sw * scaleX_, h = k * sh * scaleY_;
                SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
                SDL_Texture* texture = sdlTexture();
                if (!texture) return;
                prepare(texture, tint, false);
                SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                ++drawCalls_;
                ++paths_.rotated;
                return;
            }
        }
    }

    // 3. Anything else: the compositor's transformed copy, or two textured triangles.
    if (composeTransformed(picture, src, {sx0, sy0, sw, sh}, O, U, V, tint)) {
        ++drawCalls_;
        ++paths_.geometry;
        return;
    }
    float u0 = sx0 / float(texW), u1 = sx1 / float(texW), v0 = sy0 / float(texH), v1 = sy1 / float(texH);
    SDL_Color color = sdlColor(tint);
    SDL_Vertex verts[4] = {
        {{O.x, O.y}, color, {u0, v0}},
        {{O.x + U.x, O.y + U.y}, color, {u1, v0}},
        {{O.x + V.x, O.y + V.y}, color, {u0, v1}},
        {{O.x + U.x + V.x, O.y + U.y + V.y}, color, {u1, v1}},
    };
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    SDL_Texture* texture = sdlTexture();
    if (!texture) return;
    prepare(texture, {255, 255, 255, 255}, false);
    SDL_RenderGeometry(renderer_, texture, verts, 4, kIndices, 6);
    ++drawCalls_;
    ++paths_.geometry;
}

SdlRenderer::VariantKey SdlRenderer::variantKey(const Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror,
                                                Color4B tint, int dw, int dh) {
    uint64_t tintBits = uint64_t(tint.r) << 24 | uint64_t(tint.g) << 16 | uint64_t(tint.b) << 8 | tint.a;
    return {picture.id, uint64_t(src.x) << 48 | uint64_t(src.y) << 32 | uint64_t(src.w) << 16 | uint64_t(src.h),
            uint64_t(steps) << 44 | uint64_t(index) << 33 | (mirror ? 1ull << 32 : 0) | tintBits, uint64_t(dw) << 16 | uint64_t(dh)};
}

bool SdlRenderer::hasVariant(const Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror) const {
    auto it = variants_.find(variantKey(picture, src, steps, index, mirror, {255, 255, 255, 255}, 0, 0));
    return it != variants_.end() && it->second->made();
}

SdlRenderer::Variant* SdlRenderer::variantFor(Picture& picture, const SDL_Rect& src, int steps, int index, bool mirror,
                                              Color4B tint, int dw, int dh, bool now) {
    if (src.x < 0 || src.y < 0 || src.x > 0xFFFF || src.y > 0xFFFF || src.w > 0xFFFF || src.h > 0xFFFF || dw > 0xFFFF ||
        dh > 0xFFFF)
        return nullptr;
    VariantKey key = variantKey(picture, src, steps, index, mirror, tint, dw, dh);
    // Plain turns and mirrors are made at once. A tinted or resized copy is made only when it is
    // asked for again in a later frame (unless `now`): particles change tint and size every frame,
    // and a copy pays off only for a look that comes back.
    const bool immediate = now || (tint == Color4B{255, 255, 255, 255} && dw == 0);
    auto it = variants_.find(key);
    if (it == variants_.end()) {
        it = variants_.emplace(key, std::make_unique<Variant>()).first;
        if (!immediate) {
            it->second->lastFrame = frame_;
            return nullptr;
        }
    }
    Variant& v = *it->second;
    if (!v.made()) {
        if (v.lastFrame == frame_ && !immediate) return nullptr; // asked for twice in one frame: still a candidate
        PixelImage made = cropOf(picture, src).transformed(360.0 * index / steps, mirror);
        if (tint != Color4B{255, 255, 255, 255}) {
            // The same integer modulation SDL applies to a tinted copy.
            uint8_t* p = made.data();
            for (size_t i = 0, n = size_t(made.width()) * size_t(made.height()) * 4; i < n; i += 4) {
                p[i] = uint8_t(p[i] * tint.r / 255);
                p[i + 1] = uint8_t(p[i + 1] * tint.g / 255);
                p[i + 2] = uint8_t(p[i + 2] * tint.b / 255);
                p[i + 3] = uint8_t(p[i + 3] * tint.a / 255);
            }
        }
        if (dw > 0 && dh > 0) made = made.resized(dw, dh);
        // Made for the path that draws it: the compositor's copy, or SDL's (each can make the
        // other's later).
        if (target_ && compositing_) v.image = premultiplied(made);
        else v.texture = upload(made);
        v.w = made.width();
        v.h = made.height();
        v.opaque = made.isOpaque();
        v.bytes = size_t(v.w) * size_t(v.h) * 4;
        variantBytes_ += v.bytes;
    }
    v.lastFrame = frame_;
    return v.made() ? &v : nullptr;
}

// SDL's copy of a prepared copy the compositor made (for a layer or additive blending): its
// premultiplied pixels back to straight alpha.
SDL_Texture* SdlRenderer::textureOf(Variant& v) {
    if (v.texture || !v.image) return v.texture;
    v.texture = upload(straight(v.image));
    if (v.texture) {
        v.bytes += size_t(v.w) * size_t(v.h) * 4;
        variantBytes_ += size_t(v.w) * size_t(v.h) * 4;
    }
    return v.texture;
}

// Drops the least recently drawn copies down to three quarters of the limit.
void SdlRenderer::evictVariants() {
    std::vector<std::pair<uint64_t, VariantKey>> order;
    order.reserve(variants_.size());
    for (const auto& [key, v] : variants_) order.emplace_back(v->lastFrame, key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, key] : order) {
        if ((variantBytes_ <= variantLimit_ / 4 * 3 && variants_.size() <= kMaxVariants / 4 * 3) || frame == frame_) break;
        auto it = variants_.find(key);
        variantBytes_ -= it->second->bytes;
        variants_.erase(it);
    }
#ifdef __GLIBC__
    // The copies' pixels lie between the frame's small blocks on the heap: hand the freed pages back.
    malloc_trim(0);
#endif
}

// --- shapes and text ------------------------------------------------------------------------------

void SdlRenderer::fillRect(const Size& size, const AffineTransform& world, Color4B color) {
    if (!renderer_ || color.a == 0 || size.width <= 0 || size.height <= 0) return;
    Vec2 p0 = toPixels(world.apply({0, 0})), p1 = toPixels(world.apply({size.width, 0}));
    Vec2 p2 = toPixels(world.apply({0, size.height})), p3 = toPixels(world.apply({size.width, size.height}));
    // An opaque colour is a plain fill, never a blend.
    SDL_BlendMode mode = additive_ ? SDL_BLENDMODE_ADD : color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (std::abs(p0.y - p1.y) <= kAlignEpsilon && std::abs(p0.x - p2.x) <= kAlignEpsilon) {
        int x0 = roundi(std::min(p0.x, p1.x)), x1 = roundi(std::max(p0.x, p1.x));
        int y0 = roundi(std::min(p0.y, p2.y)), y1 = roundi(std::max(p0.y, p2.y));
        if (x1 <= x0 || y1 <= y0 || clippedOut(float(x0), float(y0), float(x1), float(y1))) return;
        if (composing()) {
            SDL_RenderFlush(renderer_);
            pixman_color_t c = premultipliedColor(color);
            // The compositor's fill does not clip to the frame by itself (only to a clip region).
            pixman_box32_t box{std::max(x0, 0), std::max(y0, 0), std::min(x1, pixman_image_get_width(target_)),
                               std::min(y1, pixman_image_get_height(target_))};
            if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
            pixman_image_fill_boxes(blendOp(additive_, color.a == 255), target_, &c, 1, &box);
            ++drawCalls_;
            return;
        }
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &r);
        ++drawCalls_;
        return;
    }
    SDL_Color c = sdlColor(color);
    SDL_Vertex verts[4] = {{{p0.x, p0.y}, c, {0, 0}}, {{p1.x, p1.y}, c, {0, 0}}, {{p2.x, p2.y}, c, {0, 0}}, {{p3.x, p3.y}, c, {0, 0}}};
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, nullptr, verts, 4, kIndices, 6);
    ++drawCalls_;
}

// Shapes through the compositor: a picture-filled fan (progress rings) or a flat polygon becomes
// one coverage mask and one composite, never a per-pixel triangle walk.
bool SdlRenderer::compositeTriangles(pixman_image_t* image, int texW, int texH, const std::vector<Vertex>& vertices, size_t n) {
    const Color4B c0 = vertices[0].color;
    for (size_t i = 0; i < n; ++i)
        if (!(vertices[i].color == c0)) return false; // shaded: SDL's geometry
    if (image && !(c0 == Color4B{255, 255, 255, 255})) return false;
    std::vector<Vec2> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = toPixels(vertices[i].position);
    std::vector<pixman_triangle_t> triangles(n / 3);
    auto fixed = [](Vec2 v) { return pixman_point_fixed_t{pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)}; };
    for (size_t t = 0; t < n / 3; ++t) triangles[t] = {fixed(p[3 * t]), fixed(p[3 * t + 1]), fixed(p[3 * t + 2])};
    SDL_RenderFlush(renderer_);
    if (!image) {
        pixman_color_t c = premultipliedColor(c0);
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        pixman_composite_triangles(blendOp(additive_, false), solid, target_, PIXMAN_a1, 0, 0, 0, 0, int(triangles.size()),
                                   triangles.data());
        pixman_image_unref(solid);
        return true;
    }
    // One mapping from output pixels to picture pixels must serve every vertex.
    auto texel = [&](size_t i) { return Vec2{vertices[i].uv.x * float(texW), vertices[i].uv.y * float(texH)}; };
    double m00 = 0, m01 = 0, m10 = 0, m11 = 0, tx = 0, ty = 0;
    bool found = false;
    for (size_t t = 0; t < n / 3 && !found; ++t) {
        Vec2 d1 = p[3 * t + 1] - p[3 * t], d2 = p[3 * t + 2] - p[3 * t];
        Vec2 e1 = texel(3 * t + 1) - texel(3 * t), e2 = texel(3 * t + 2) - texel(3 * t);
        double det = double(d1.x) * d2.y - double(d1.y) * d2.x;
        if (std::abs(det) < 1e-6) continue;
        m00 = (double(e1.x) * d2.y - double(e2.x) * d1.y) / det;
        m01 = (double(e2.x) * d1.x - double(e1.x) * d2.x) / det;
        m10 = (double(e1.y) * d2.y - double(e2.y) * d1.y) / det;
        m11 = (double(e2.y) * d1.x - double(e1.y) * d2.x) / det;
        Vec2 q = texel(3 * t);
        tx = q.x - (m00 * p[3 * t].x + m01 * p[3 * t].y);
        ty = q.y - (m10 * p[3 * t].x + m11 * p[3 * t].y);
        found = true;
    }
    if (!found) return true; // nothing but slivers: nothing to draw
    for (size_t i = 0; i < n; ++i) {
        Vec2 q = texel(i);
        if (std::abs(m00 * p[i].x + m01 * p[i].y + tx - q.x) > 0.05 || std::abs(m10 * p[i].x + m11 * p[i].y + ty - q.y) > 0.05)
            return false;
    }
    pixman_transform_t transform = {{{pixman_double_to_fixed(m00), pixman_double_to_fixed(m01), pixman_double_to_fixed(tx)},
                                     {pixman_double_to_fixed(m10), pixman_double_to_fixed(m11), pixman_double_to_fixed(ty)},
                                     {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_composite_triangles(blendOp(additive_, false), image, target_, PIXMAN_a1, 0, 0, 0, 0, int(triangles.size()),
                               triangles.data());
    pixman_image_set_transform(image, nullptr);
    return true;
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) {
    if (!renderer_ || vertices.size() < 3) return;
    if (composing()) {
        Picture* picture = texture ? pictureFor(*texture) : nullptr;
        pixman_image_t* image = picture ? imageOf(*picture) : nullptr;
        if (picture && !image) return;
        if (compositeTriangles(image, picture ? picture->width : 0, picture ? picture->height : 0, vertices,
                               vertices.size() / 3 * 3)) {
            ++drawCalls_;
            return;
        }
    }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = textureFor(*pictureFor(*texture));
        if (!t) return;
        prepare(t, {255, 255, 255, 255}, false);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    size_t n = vertices.size() / 3 * 3;
    std::vector<SDL_Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = toPixels(vertices[i].position);
        verts[i] = {{p.x, p.y}, sdlColor(vertices[i].color), {vertices[i].uv.x, vertices[i].uv.y}};
    }
    SDL_RenderGeometry(renderer_, t, verts.data(), int(n), nullptr, 0);
    ++drawCalls_;
}

void SdlRenderer::drawLine(Vec2 from, Vec2 to, float width, Color4B color) {
    if (!renderer_ || color.a == 0) return;
    Vec2 a = toPixels(from), b = toPixels(to);
    float w = width * (scaleX_ + scaleY_) / 2;
    SDL_SetRenderDrawBlendMode(renderer_, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (w <= 1.5f) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
        ++drawCalls_;
        return;
    }
    Vec2 d = (b - a).normalized();
    if (d == Vec2{}) return;
    Vec2 n{-d.y * w / 2, d.x * w / 2};
    SDL_Color c = sdlColor(color);
    SDL_Vertex verts[4] = {{{a.x + n.x, a.y + n.y}, c, {0, 0}}, {{b.x + n.x, b.y + n.y}, c, {0, 0}},
                           {{a.x - n.x, a.y - n.y}, c, {0, 0}}, {{b.x - n.x, b.y - n.y}, c, {0, 0}}};
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer_, nullptr, verts, 4, kIndices, 6);
    ++drawCalls_;
}

void SdlRenderer::drawText(const std::string& text, float height, const AffineTransform& world, Color4B color) {
    if (!renderer_ || color.a == 0 || height <= 0) return;
    const float advance = height * float(BitmapFont::kCellWidth) / float(BitmapFont::kCellHeight);
    const Size cell{advance, height};
    float x = 0, y = 0;
    for (char c : text) {
        if (c == '\n') {
            x = 0;
            y -= height * 1.2f;
            continue;
        }
        if (c != ' ') {
            int g = BitmapFont::glyphIndex(c);
            Rect source(float(g % 16 * BitmapFont::kCellWidth), float(g / 16 * BitmapFont::kCellHeight), float(BitmapFont::kCellWidth),
                        float(BitmapFont::kCellHeight));
            drawPicture(*font_, source, cell, AffineTransform::translation(x, y).concat(world), color, false, false);
        }
        x += advance;
    }
}

// --- clipping and layers --------------------------------------------------------------------------

void SdlRenderer::applyClip() {
    if (target_ && layerStack_.empty()) {
        if (clips_.empty()) {
            pixman_image_set_clip_region32(target_, nullptr);
        } else {
            pixman_region32_t region;
            const Clip& c = clips_.back();
            pixman_region32_init_rect(&region, c.x0, c.y0, unsigned(std::max(0, c.x1 - c.x0)),
                                      unsigned(std::max(0, c.y1 - c.y0)));
            pixman_image_set_clip_region32(target_, &region);
            pixman_region32_fini(&region);
        }
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Clip& c = clips_.back();
    SDL_Rect r{c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    if (!renderer_) return;
    Clip c{roundi(worldRect.getMinX() * scaleX_), roundi((designH_ - worldRect.getMaxY()) * scaleY_),
           roundi(worldRect.getMaxX() * scaleX_), roundi((designH_ - worldRect.getMinY()) * scaleY_)};
    Clip outer = clips_.empty() ? Clip{0, 0, outW_, outH_} : clips_.back();
    c = {std::max(c.x0, outer.x0), std::max(c.y0, outer.y0), std::min(c.x1, outer.x1), std::min(c.y1, outer.y1)};
    c.x1 = std::max(c.x1, c.x0);
    c.y1 = std::max(c.y1, c.y0);
    clips_.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!renderer_ || clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

int SdlRenderer::beginLayer() {
    if (!renderer_) return 0;
    size_t index = 0;
    while (index < layers_.size() && layers_[index].used) ++index;
    if (index == layers_.size()) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!t) {
            logError(std::string("renderer: cannot make an off-screen layer: ") + SDL_GetError());
            return 0;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        layers_.push_back({t, false});
    }
    layers_[index].used = true;
    savedClips_.push_back(clips_);
    clips_.clear();
    layerStack_.push_back(int(index));
    SDL_SetRenderTarget(renderer_, layers_[index].texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A layer holds a whole scene as it would look on screen: start from the frame's clear colour.
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    return int(index) + 1;
}

void SdlRenderer::endLayer() {
    if (!renderer_ || layerStack_.empty()) return;
    layerStack_.pop_back();
    if (layerStack_.empty())
        targetScreen();
    else
        SDL_SetRenderTarget(renderer_, layers_[size_t(layerStack_.back())].texture);
    clips_ = savedClips_.back();
    savedClips_.pop_back();
    applyClip();
}

void SdlRenderer::drawLayer(int layer, const Rect& source, const Rect& dest, uint8_t alpha) {
    if (!renderer_ || layer <= 0 || size_t(layer) > layers_.size() || !layers_[size_t(layer - 1)].used || alpha == 0) return;
    auto toRect = [&](const Rect& r) {
        int x0 = roundi(r.getMinX() * scaleX_), x1 = roundi(r.getMaxX() * scaleX_);
        int y0 = roundi((designH_ - r.getMaxY()) * scaleY_), y1 = roundi((designH_ - r.getMinY()) * scaleY_);
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    };
    SDL_Rect src = toRect(source), dst = toRect(dest);
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = layers_[size_t(layer - 1)].texture;
    prepare(t, {255, 255, 255, alpha}, false);
    SDL_RenderCopy(renderer_, t, &src, &dst);
    ++drawCalls_;
}

// --- screenshots ----------------------------------------------------------------------------------

bool SdlRenderer::saveFramePng(const std::string& path) {
    if (!renderer_) return false;
    if (!layerStack_.empty()) {
        logError("screenshot " + path + ": a layer is still being drawn");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        logError("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) logError("screenshot " + path + ": cannot read the frame: " + SDL_GetError());
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        logError("screenshot " + path + ": cannot write the file: " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine
