#include "cache/ImageInfo.h"

#include "files/FileUtils.h"

#include <cstdint>

namespace engine {
namespace {

uint32_t be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}

uint32_t be16(std::string_view b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1])); }

constexpr uint32_t kMaxSide = 16384;

} // namespace

std::optional<ImageInfo> ImageInfo::fromBytes(std::string_view b) {
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) && b.substr(12, 4) == "IHDR") {
        uint32_t w = be32(b, 16), h = be32(b, 20);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
        return ImageInfo{int(w), int(h)};
    }
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (uint8_t(b[i]) != 0xFF) return std::nullopt;
            uint8_t marker = uint8_t(b[i + 1]);
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            uint32_t length = be16(b, i + 2);
            bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                uint32_t h = be16(b, i + 5), w = be16(b, i + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return ImageInfo{int(w), int(h)};
            }
            if (length < 2) return std::nullopt;
            i += 2 + length;
        }
    }
    return std::nullopt;
}

std::optional<ImageInfo> ImageInfo::fromFile(const std::string& path) {
    // The header is within the first few kilobytes except for JPEGs with large metadata.
    auto bytes = FileUtils::readFile(path, 64u << 20);
    if (!bytes) return std::nullopt;
    return fromBytes(*bytes);
}

} // namespace engine
