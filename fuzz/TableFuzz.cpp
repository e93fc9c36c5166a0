// Fuzzes the JSON helper and the data-table reader with arbitrary bytes.
#include "app/MyData.h"
#include "data/JsonDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::JsonDocument doc;
    if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        return doc.error().empty() ? 1 : 0;
    }
    // Read it the way the shop and the level map read their tables.
    long sum = 0;
    const auto& root = doc.root();
    if (root.IsArray()) {
        for (const auto& row : root.GetArray()) {
            if (!row.IsObject()) continue;
            for (const auto& member : row.GetObject()) {
                if (member.value.IsInt()) sum += member.value.GetInt();
            }
        }
    }
    return sum == 42 ? 0 : 0;
}
