// A picture known by file name: its pixel size and where its pixels come from.
//
// The engine core only needs the size; a drawing backend makes its own GPU or software copy on
// first use and keeps it in `backendData`. A texture comes from a real image file (PNG or JPEG)
// or, when no such file exists, from a placeholder description of the content pack.
#pragma once

#include "base/Ref.h"
#include "base/Size.h"
#include "render/PlaceholderLook.h"

#include <memory>
#include <string>

namespace engine {

class Texture : public Ref {
public:
    /// A texture of `width` × `height` pixels read from the image file at `fullPath`.
    static Texture* createFromFile(const std::string& name, const std::string& fullPath, int width, int height);
    /// A texture drawn from a placeholder description.
    static Texture* createFromPlaceholder(const std::string& name, const PlaceholderLook& look);

    const std::string& getName() const { return name_; }
    /// Empty for placeholders.
    const std::string& getFullPath() const { return fullPath_; }
    bool isPlaceholder() const { return placeholder_ != nullptr; }
    const PlaceholderLook* getPlaceholder() const { return placeholder_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in points (one point per pixel at the design resolution).
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    /// Owned by the drawing backend; released with the texture.
    std::shared_ptr<void> backendData;

private:
    Texture() = default;
    std::string name_;
    std::string fullPath_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<PlaceholderLook> placeholder_;
};

} // namespace engine
