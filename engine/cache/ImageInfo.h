// The pixel size of a PNG or JPEG picture from its header, and whether the file can be used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ImageInfo {
public:
    /// A picture may be at most this many pixels on each side (a real pack of the game stays at 2048).
    static constexpr int kMaxSide = 4096;
    /// All pictures loaded at once may take at most this much memory decoded (4 bytes a pixel).
    static constexpr size_t kMaxTotalBytes = size_t(512) << 20;

    int width = 0;
    int height = 0;

    /// Decoded size in bytes.
    size_t bytes() const { return size_t(width) * size_t(height) * 4; }
    bool tooLarge() const { return width > kMaxSide || height > kMaxSide; }
    /// "is too large (W x H pixels; ...)" for a picture over the side limit.
    std::string tooLargeText() const;

    /// Why `bytes` cannot be used as a picture ("" when it can): not a PNG or JPEG, too large, or,
    /// with `complete`, cut short or damaged (every PNG chunk's CRC up to IEND; a JPEG's end marker).
    static std::string problem(std::string_view bytes, bool complete);

    /// The size from `bytes` of a PNG or baseline/progressive JPEG file; nullopt if neither or broken.
    static std::optional<ImageInfo> fromBytes(std::string_view bytes);
};

} // namespace engine
