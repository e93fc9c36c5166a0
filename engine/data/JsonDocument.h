// The one JSON parser of the game: every loader (sheets, armatures, layouts, particles, tables)
// parses through here.
//
// Hardened for the RapidJSON version we build against: input size is capped, nesting is parsed
// iteratively (no stack overflow), UTF-8 is validated, full-precision number parsing is never
// used, and numbers whose exponent is out of any sane range are refused before RapidJSON sees them
// (its exponent arithmetic overflows on those). Errors carry file, line:column and the reason.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

class JsonDocument {
public:
    /// Largest input accepted, in bytes.
    static constexpr size_t kMaxBytes = 16u << 20;

    /// Parses `text`; `fileName` only names it in messages. False on any error (see error()).
    bool parse(std::string_view text, const std::string& fileName);
    /// Reads `name` through the search paths and parses it. A missing file is an error too.
    bool loadFile(const std::string& name);

    const rapidjson::Document& root() const { return doc_; }
    /// "file:line:column: reason" of the last failure, or "".
    const std::string& error() const { return error_; }
    const std::string& fileName() const { return fileName_; }

    /// Line and column (1-based) of byte `offset` in `text`.
    static std::pair<int, int> lineColumn(std::string_view text, size_t offset);

private:
    bool fail(std::string_view text, size_t offset, const std::string& reason);

    rapidjson::Document doc_;
    std::string error_;
    std::string fileName_;
};

} // namespace engine
