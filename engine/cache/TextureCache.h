// Textures by file name. A real image file wins; else the content pack's placeholder; else the
// name is reported missing once and null is returned.
#pragma once

#include "base/RefPtr.h"
#include "cache/ImageInfo.h"
#include "render/Texture.h"

#include <map>
#include <string>

namespace engine {

class TextureCache {
public:
    /// The process-wide cache.
    static TextureCache& shared();

    /// The texture for picture `name`, loading it on first use; null when it exists nowhere.
    Texture* addImage(const std::string& name);
    /// The cached texture, or null (never loads).
    Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    /// Drops every cached texture; textures still used by nodes live until those let go.
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    /// What the cached pictures take decoded, in bytes (bounded by ImageInfo::kMaxTotalBytes).
    size_t decodedBytes() const { return decodedBytes_; }

private:
    /// False (reported as too large) when `info` would take the cache past its total.
    bool fitsBudget(const std::string& name, const ImageInfo& info);

    std::map<std::string, RefPtr<Texture>> textures_;
    size_t decodedBytes_ = 0;
};

} // namespace engine
