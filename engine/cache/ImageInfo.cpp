/*
 * Reads a picture's width and height from its header bytes without decoding any pixels, and says
 * in words why a file cannot be used. problem() gets the size from fromBytes(), applies the side
 * limit, and only when asked checks that the file runs to its end. Both formats store numbers high
 * byte first, hence the two small readers, whose callers must check the length beforehand.
 */
#include "cache/ImageInfo.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

uint32_t be32(std::string_view b, size_t at) {
    // Going through uint8_t stops a byte of 0x80 or more from being sign-extended where char is
    // signed. The bytes 00 00 08 00 give 2048.
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}

uint32_t be16(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1]));
}

uint32_t crc32(std::string_view bytes) {
    // The table is built once, on first use. Starting from all ones and inverting at the end is
    // the CRC-32 form that PNG uses.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes) c = table[(c ^ uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk whole and its CRC right, up to IEND.
bool pngComplete(std::string_view b) {
    size_t at = 8;
    while (at + 12 <= b.size()) {
        uint32_t length = be32(b, at);
        // The loop condition guarantees at least 12 bytes here (length, type and CRC), so this
        // subtraction cannot wrap, whatever length the file claims.
        if (length > b.size() - at - 12) return false;
        // A chunk's CRC covers its type and data but not its length field.
        std::string_view typeAndData = b.substr(at + 4, 4 + size_t(length));
        if (crc32(typeAndData) != be32(b, at + 8 + length)) return false;
        if (typeAndData.substr(0, 4) == "IEND") return true;
        at += 12 + size_t(length);
    }
    return false;
}

} // namespace

std::string ImageInfo::tooLargeText() const {
    return "is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; a picture may be at most " +
           std::to_string(kMaxSide) + " on each side)";
}

std::string ImageInfo::problem(std::string_view bytes, bool complete) {
    auto info = fromBytes(bytes);
    if (!info) return bytes.empty() ? "is empty, not a PNG or JPEG picture" : "is not a readable PNG or JPEG picture";
    if (info->tooLarge()) return info->tooLargeText();
    if (!complete) return "";
    bool png = bytes[0] == '\x89';
    // Some cameras append data after a JPEG's end marker, so it need not be the last two bytes.
    size_t end = bytes.rfind("\xFF\xD9");
    // Requiring a position above 2 puts the end marker after the two opening bytes with something
    // in between.
    bool whole = png ? pngComplete(bytes) : end != std::string_view::npos && end > 2;
    return whole ? "" : png ? "is a damaged or cut-short PNG picture" : "is a cut-short JPEG picture (no end marker)";
}

std::optional<ImageInfo> ImageInfo::fromBytes(std::string_view b) {
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) && b.substr(12, 4) == "IHDR") {
        // IHDR's data starts at byte 16: 8 for the signature, 4 for the chunk length and 4 for the
        // type.
        uint32_t w = be32(b, 16), h = be32(b, 20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
        return ImageInfo{int(w), int(h)};
    }
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (uint8_t(b[i]) != 0xFF) return std::nullopt;
            uint8_t marker = uint8_t(b[i + 1]);
            // Extra FF bytes may pad the space before a marker, so step over them one at a time.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            uint32_t length = be16(b, i + 2);
            // C4, C8 and CC lie inside the start-of-frame range but do not mark frame headers, so
            // they are skipped like other segments.
            bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                // Marker, length and a one-byte sample precision come first, then height before
                // width.
                uint32_t h = be16(b, i + 5), w = be16(b, i + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return ImageInfo{int(w), int(h)};
            }
            if (length < 2) return std::nullopt;
            // The length counts its own two bytes but not the marker's. A segment at 2 with length
            // 16 puts the next marker at 20.
            i += 2 + length;
        }
    }
    return std::nullopt;
}

} // namespace engine
