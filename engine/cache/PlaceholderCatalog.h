// The content pack's placeholder pictures: how to draw every picture that has no image file.
//
// Read once from "placeholders.json" at the assets root (format in docs/formats.md). A picture's
// real PNG or JPEG, when present, always wins over its placeholder.
#pragma once

#include "render/PlaceholderLook.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

class PlaceholderCatalog {
public:
    static constexpr const char* kFileName = "placeholders.json";

    /// The process-wide catalog.
    static PlaceholderCatalog& shared();

    /// The placeholder of picture `name`, loading the catalog on first use.
    std::optional<PlaceholderLook> find(const std::string& name);
    /// Parses a catalog text; false with `error` naming the place and reason.
    bool loadFromText(const std::string& text, const std::string& fileName, std::string& error);
    /// Adds or replaces one entry (tests, generated pictures).
    void add(const std::string& name, const PlaceholderLook& look) { looks_[name] = look; }
    /// Forgets everything; the next find() reads the file again.
    void reset();
    size_t size() const { return looks_.size(); }
    const std::map<std::string, PlaceholderLook>& entries() {
        ensureLoaded();
        return looks_;
    }

private:
    void ensureLoaded();
    std::map<std::string, PlaceholderLook> looks_;
    bool loaded_ = false;
};

} // namespace engine
