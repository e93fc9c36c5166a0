/*
 * Turns picture names into shared textures and keeps a running total of what they take decoded.
 * addImage() answers from the map first, then tries the image file, then the placeholder, and
 * stores a texture only after fitsBudget() accepts it. The map and the total must change together:
 * each insertion adds a texture's bytes, and each removal subtracts them or resets the total.
 */
#include "cache/TextureCache.h"

#include "cache/ImageInfo.h"
#include "cache/PlaceholderCatalog.h"
#include "files/FileUtils.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    // Only successes are stored, so a name that failed before goes through the whole lookup again.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    FileUtils& files = FileUtils::shared();
    Texture* texture = nullptr;
    std::string path = files.fullPathForFilename(name);
    if (!path.empty()) {
        auto bytes = FileUtils::readFile(path, 64u << 20);
        std::string problem = bytes ? ImageInfo::problem(*bytes, false) : "cannot be read";
        // A picture file that exists but is broken ends the lookup here; its placeholder is not
        // tried.
        if (!problem.empty()) {
            files.reportMissing(name, problem + " (" + path + ")");
            return nullptr;
        }
        auto info = ImageInfo::fromBytes(*bytes);
        if (!fitsBudget(name, *info)) return nullptr;
        texture = Texture::createFromFile(name, path, info->width, info->height);
    } else if (auto look = PlaceholderCatalog::shared().find(name)) {
        if (!fitsBudget(name, ImageInfo{look->width, look->height})) return nullptr;
        texture = Texture::createFromPlaceholder(name, *look);
    } else {
        files.reportMissing(name, "no picture file and no placeholder in the assets (" + files.getAssetsRoot() + ")");
        return nullptr;
    }
    textures_[name] = texture;
    // Charged from the texture's own size, the same sum removeTextureForKey() subtracts later.
    decodedBytes_ += ImageInfo{texture->getPixelsWide(), texture->getPixelsHigh()}.bytes();
    return texture;
}

bool TextureCache::fitsBudget(const std::string& name, const ImageInfo& info) {
    // Reaching the limit exactly still fits.
    if (decodedBytes_ + info.bytes() <= ImageInfo::kMaxTotalBytes) return true;
    FileUtils::shared().reportMissing(name, "is too large: with it the pictures would take more than " +
                                                std::to_string(ImageInfo::kMaxTotalBytes >> 20) + " MiB decoded");
    return false;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    // Must come before the erase, which may drop the last reference to the texture.
    decodedBytes_ -= ImageInfo{it->second->getPixelsWide(), it->second->getPixelsHigh()}.bytes();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    decodedBytes_ = 0;
}

} // namespace engine
