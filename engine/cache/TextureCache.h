// Textures by file name. A real image file wins; else the content pack's placeholder; else the
// name is reported missing once and null is returned.
#pragma once

#include "base/RefPtr.h"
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

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
