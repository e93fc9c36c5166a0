// Fuzzes the JSON helper and the data-table reader with arbitrary bytes.
#include "app/MyData.h"
#include "data/ContentValidator.h"
#include "data/JsonDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::JsonDocument doc;
    if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        return doc.error().empty() ? 1 : 0;
    }
    // The validator's and the table loader's check names the file; a table it passes is all ints.
    const std::string problem = engine::ContentValidator::checkTable(doc, "fuzz.json");
    if (!problem.empty() && problem.rfind("fuzz.json", 0) != 0) std::abort();
    const bool passed = problem.empty();
    // Read it the way the shop and the level map read their tables.
    long sum = 0;
    const auto& root = doc.root();
    if (passed && !root.IsArray()) std::abort();
    if (root.IsArray()) {
        for (const auto& row : root.GetArray()) {
            if (!row.IsObject()) {
                if (passed) std::abort();
                continue;
            }
            for (const auto& member : row.GetObject()) {
                if (member.value.IsInt())
                    sum += member.value.GetInt();
                else if (passed)
                    std::abort();
            }
        }
    }
    return sum == 42 ? 0 : 0;
}
