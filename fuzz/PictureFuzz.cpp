// Fuzzes the picture checks (header, size limits, PNG chunks, JPEG end) with arbitrary bytes.
#include "cache/ImageInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto info = engine::ImageInfo::fromBytes(bytes);
    const bool usable = engine::ImageInfo::problem(bytes, true).empty();
    // A picture that passes the whole check has a size within the limits.
    if (usable && (!info || info->tooLarge() || info->width <= 0 || info->height <= 0)) std::abort();
    return 0;
}
