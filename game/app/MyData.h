// The game's data tables: one JSON document, parsed again each time a scene needs a table.
//
// A missing or broken table reads as zeros: parse() returns false, reports the file and the
// reason once, and leaves an empty document, so every member read gives 0.
#pragma once

#include "data/JsonDocument.h"

#include <set>
#include <string>

class MyData {
public:
    /// The one instance, created on first use.
    static MyData* sharedMyData();

    /// Reads and parses `path` through the assets, replacing the previous content; false on any error.
    bool parse(const std::string& path);
    /// Whether the last parse failed.
    bool hasError() const { return failed_; }

    /// Integer member `key` of the n-th element of the top-level array; 0 when any of it is missing.
    int getInt(unsigned index, const char* key) const;
    /// Number of elements of the top-level array (0 when it is not an array).
    unsigned size() const;

private:
    MyData() = default;
    engine::JsonDocument doc_;
    bool failed_ = false;
    std::set<std::string> reported_;
};
