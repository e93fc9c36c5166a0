/*
 * Builds textures as descriptions only, recording the name, size and source without reading any
 * pixels.
 */
#include "render/Texture.h"

namespace engine {

Texture* Texture::createFromFile(const std::string& name, const std::string& fullPath, int width, int height) {
    auto* t = new Texture();
    t->name_ = name;
    t->fullPath_ = fullPath;
    t->width_ = width;
    t->height_ = height;
    // The caller gets no reference of its own and must retain the texture to keep it.
    t->autorelease();
    return t;
}

Texture* Texture::createFromPlaceholder(const std::string& name, const PlaceholderLook& look) {
    auto* t = new Texture();
    t->name_ = name;
    t->width_ = look.width;
    t->height_ = look.height;
    t->placeholder_ = std::make_unique<PlaceholderLook>(look);
    t->autorelease();
    return t;
}

} // namespace engine
