// Reads the text of a layout file into LayoutData, checking every member (docs/formats/layouts.md).
//
// Parsing goes through engine::JsonDocument. Anything malformed, of the wrong type, out of range,
// unknown, too deep or too large fails with one message: "file:line:column: reason" for JSON
// syntax, "file: path: reason" (path like root.children[3].normal) for everything else.
#pragma once

#include "ui/LayoutData.h"

#include <string>
#include <string_view>

namespace engine::ui {

class LayoutParser {
public:
    /// Deepest nesting of widgets (the root is at depth 1).
    static constexpr int kMaxDepth = 32;
    /// Most children of one widget.
    static constexpr size_t kMaxChildren = 256;
    /// Most widgets in one layout.
    static constexpr size_t kMaxWidgets = 4096;
    /// Longest name, picture name or colour (bytes).
    static constexpr size_t kMaxNameLength = 256;
    /// Longest text or title (bytes).
    static constexpr size_t kMaxTextLength = 4096;
    /// Largest magnitude of a position or size, in points.
    static constexpr double kMaxCoordinate = 100000;

    /// Parses `text` (`fileName` only names it in messages) into `out`. False with `error` set.
    static bool parse(std::string_view text, const std::string& fileName, LayoutData& out, std::string& error);
};

} // namespace engine::ui
