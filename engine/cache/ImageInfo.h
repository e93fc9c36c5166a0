// Reads the pixel size of a PNG or JPEG file from its header, without decoding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ImageInfo {
public:
    int width = 0;
    int height = 0;

    /// The size from `bytes` of a PNG or baseline/progressive JPEG file; nullopt if neither or broken.
    static std::optional<ImageInfo> fromBytes(std::string_view bytes);
    /// The same for the file at `path`.
    static std::optional<ImageInfo> fromFile(const std::string& path);
};

} // namespace engine
