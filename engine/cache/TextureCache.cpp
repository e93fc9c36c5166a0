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
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    FileUtils& files = FileUtils::shared();
    Texture* texture = nullptr;
    std::string path = files.fullPathForFilename(name);
    if (!path.empty()) {
        auto info = ImageInfo::fromFile(path);
        if (!info) {
            files.reportMissing(name, "is not a readable PNG or JPEG picture (" + path + ")");
            return nullptr;
        }
        texture = Texture::createFromFile(name, path, info->width, info->height);
    } else if (auto look = PlaceholderCatalog::shared().find(name)) {
        texture = Texture::createFromPlaceholder(name, *look);
    } else {
        files.reportMissing(name, "no picture file and no placeholder in the assets (" + files.getAssetsRoot() + ")");
        return nullptr;
    }
    textures_[name] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace engine
