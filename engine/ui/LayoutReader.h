// Builds widget trees from layout files (docs/formats/layouts.md), keeping each file's parsed
// data so a second load of the same file reads and checks nothing again.
//
// One shared reader, used from the main thread; destroyInstance() drops it with all cached data
// (the game does so when it leaves a scene), and the next shared() starts a fresh one.
#pragma once

#include "ui/LayoutData.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

class LayoutReader {
public:
    /// The shared reader, made on first use (again after destroyInstance).
    static LayoutReader& shared();
    /// Drops the shared reader and its cached data; references to it become invalid.
    static void destroyInstance();

    /// A new widget tree (the root handed to the release pool) from layout file `file`, found
    /// through the search paths; null when the file is missing or malformed, reported once per
    /// reader with the file, the place and the reason. Missing pictures are reported by the
    /// caches and their widgets are built all the same.
    Widget* widgetFromFile(const std::string& file);
    /// The checked data of `file`, read on first use; null as above. Shared with the cache.
    std::shared_ptr<const LayoutData> dataFromFile(const std::string& file);
    /// True when `file` has been read by this reader (successfully or not).
    bool isCached(const std::string& file) const { return cache_.count(file) != 0; }
    size_t cachedFileCount() const { return cache_.size(); }

    /// Checks layout `text` without building anything (validator, fuzzer, tests); false with
    /// `error` naming `fileName`, the place (line:column or JSON path) and the reason.
    static bool parseText(std::string_view text, const std::string& fileName, LayoutData& out, std::string& error);
    /// A new widget tree from checked data, the root handed to the release pool.
    static Widget* buildWidgets(const LayoutData& data);

private:
    LayoutReader() = default;
    std::map<std::string, std::shared_ptr<const LayoutData>> cache_; // null: the file failed
};

} // namespace engine::ui
