/*
 * Sorts a pack's files into kinds by path and content, then hands each to the parser for that kind
 * and collects the error texts. validateTree() walks a whole directory, while checkNeeded() walks
 * a list of names; both send pictures to ImageInfo and other files through validateText(), which
 * relies on kindOf(). Parsed results are local and thrown away, so one file's check leaves nothing
 * behind for the next. Only validateTree() also adds up the decoded size of the pictures.
 */
#include "data/ContentValidator.h"

#include "armature/ArmatureDataManager.h"
#include "armature/ArmatureFileData.h"
#include "cache/ImageInfo.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "data/JsonDocument.h"
#include "files/FileUtils.h"
#include "scene/ParticleSystem.h"
#include "ui/LayoutData.h"
#include "ui/LayoutReader.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

bool endsWith(const std::string& s, const char* suffix) {
    std::string_view tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // string is never scanned.
    return s.rfind(prefix, 0) == 0;
}

bool isPicture(const std::string& path) {
    return endsWith(path, ".png") || endsWith(path, ".jpg") || endsWith(path, ".jpeg");
}

// The pack's placeholders, read from `root` (an unreadable catalog is reported as a file of its own).
PlaceholderCatalog placeholdersOf(const std::string& root) {
    PlaceholderCatalog catalog;
    std::string ignored;
    auto text = FileUtils::readFile(root + "/" + PlaceholderCatalog::kFileName, JsonDocument::kMaxBytes);
    // Without a readable file an empty catalog text is loaded instead, so callers handle a pack
    // without placeholders like any other.
    catalog.loadFromText(text ? *text : "{\"pictures\": {}}", PlaceholderCatalog::kFileName, ignored);
    return catalog;
}

} // namespace

// Decides by path alone except for ".plist", where the text matters. Paths are relative with
// forward slashes and case counts: "data/a.json" is a table, but "other/a.json" is not data.
ContentValidator::Kind ContentValidator::kindOf(const std::string& path, const std::string& text) {
    if (path == PlaceholderCatalog::kFileName) return Kind::Placeholders;
    if (startsWith(path, "data/") && endsWith(path, ".json")) return Kind::Table;
    if (endsWith(path, ".ExportJson")) return startsWith(path, "ZQV_UI/") ? Kind::Layout : Kind::Armature;
    if (endsWith(path, ".plist")) {
        // Both sprite sheets and particle emitters use the name; a sheet lists its frames.
        JsonDocument doc;
        // Only a text that parses to an object without "frames" is taken for particles. Broken
        // JSON falls through to Sheet, whose parser then reports the fault.
        if (doc.parse(text, path) && doc.root().IsObject() && !doc.root().HasMember("frames")) return Kind::Particles;
        return Kind::Sheet;
    }
    return Kind::NotData;
}

// The parsers' return values are not needed: an error left empty is what means success, and each
// case either lets its parser fill it or assigns it.
std::string ContentValidator::validateText(const std::string& path, const std::string& text) {
    std::string error;
    switch (kindOf(path, text)) {
    case Kind::Placeholders: {
        PlaceholderCatalog catalog;
        catalog.loadFromText(text, path, error);
        break;
    }
    case Kind::Table: {
        JsonDocument doc;
        // checkTable() expects a parsed document, so a text that does not parse gives the parser's
        // own message instead.
        error = doc.parse(text, path) ? checkTable(doc, path) : doc.error();
        break;
    }
    case Kind::Armature: {
        ArmatureFileData data;
        ArmatureDataManager::parseDescription(text, path, data, error);
        break;
    }
    case Kind::Sheet: {
        // The frames' rectangles and types; the picture itself is checked as a picture.
        SpriteFrameCache::SheetDescription sheet;
        SpriteFrameCache::parseSheet(text, path, sheet, error);
        break;
    }
    case Kind::Layout: {
        ui::LayoutData data;
        ui::LayoutReader::parseText(text, path, data, error);
        break;
    }
    case Kind::Particles: {
        ParticleSystem::Definition definition;
        ParticleSystem::parseDefinition(text, path, definition, error);
        break;
    }
    case Kind::NotData:
        break;
    }
    return error;
}

std::vector<std::string> ContentValidator::validateTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // The error_code overloads end the walk on failure instead of throwing. `ec` outlives the loop
    // so that the failure can be reported after it; files found before the failure are still
    // checked.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) paths.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::vector<std::string> errors;
    if (ec) errors.push_back(root + ": cannot be read: " + ec.message());
    // The order makes the report repeatable, and the binary_search below depends on it.
    std::sort(paths.begin(), paths.end());
    // Skipped when the walk failed, since that has already given an error for the root.
    if (!ec && paths.empty()) errors.push_back(root + ": is empty or not a directory: no content pack in it");
    size_t decoded = 0;
    for (const std::string& path : paths) {
        if (isPicture(path)) {
            // The limit is 64 MiB of file size; what the picture takes decoded is counted
            // separately.
            auto bytes = FileUtils::readFile(root + "/" + path, 64u << 20);
            std::string problem = bytes ? ImageInfo::problem(*bytes, true) : "cannot be read or is larger than 64 MiB";
            if (!problem.empty())
                errors.push_back(path + ": " + problem);
            else
                decoded += ImageInfo::fromBytes(*bytes)->bytes();
            continue;
        }
        auto text = FileUtils::readFile(root + "/" + path, JsonDocument::kMaxBytes);
        if (!text) {
            // The text is unavailable, so the path has to decide. With "" a ".plist" counts as a
            // sheet and is still reported, while an oversized file of no known kind is passed
            // over.
            if (kindOf(path, "") != Kind::NotData) errors.push_back(path + ": cannot be read or is too large");
            continue;
        }
        if (std::string error = validateText(path, *text); !error.empty()) errors.push_back(error);
    }
    PlaceholderCatalog placeholders = placeholdersOf(root);
    for (const auto& [name, look] : placeholders.entries()) {
        // A placeholder counts only when no file of that name exists, because a real picture
        // replaces it and was already counted above. Counting both would charge the same picture
        // twice.
        if (!std::binary_search(paths.begin(), paths.end(), name)) decoded += ImageInfo{look.width, look.height}.bytes();
    }
    if (decoded > ImageInfo::kMaxTotalBytes) {
        errors.push_back(root + ": the pictures are too large: together they take " + std::to_string(decoded >> 20) +
                         " MiB decoded, more than the " + std::to_string(ImageInfo::kMaxTotalBytes >> 20) +
                         " MiB a pack may use");
    }
    return errors;
}

// Takes the names in the given order and reports one error at most for each. A name listed twice
// is checked twice, and decoded sizes are not added up here.
std::vector<std::string> ContentValidator::checkNeeded(const std::string& root, const std::vector<std::string>& names) {
    std::vector<std::string> errors;
    PlaceholderCatalog placeholders = placeholdersOf(root);
    for (const std::string& name : names) {
        const std::string file = root + "/" + name;
        const bool exists = std::filesystem::is_regular_file(file);
        if (isPicture(name)) {
            if (!exists) {
                // A placeholder makes up for a missing picture only; a picture file that exists
                // must pass its own check even when a placeholder is there too.
                if (placeholders.entries().count(name) == 0)
                    errors.push_back(name + ": is missing (no picture file and no placeholder)");
                continue;
            }
            auto bytes = FileUtils::readFile(file, 64u << 20);
            std::string problem = bytes ? ImageInfo::problem(*bytes, true) : "cannot be read or is larger than 64 MiB";
            if (!problem.empty()) errors.push_back(name + ": " + problem);
            continue;
        }
        if (!exists) {
            errors.push_back(name + ": is missing");
            continue;
        }
        auto text = FileUtils::readFile(file, JsonDocument::kMaxBytes);
        if (!text)
            errors.push_back(name + ": cannot be read or is too large");
        else if (std::string error = validateText(name, *text); !error.empty())
            errors.push_back(error);
    }
    return errors;
}

// Stops at the first fault, so a table gives one message at most. An empty array passes, and so
// does a row without members.
std::string ContentValidator::checkTable(const JsonDocument& doc, const std::string& path) {
    const auto& root = doc.root();
    if (!root.IsArray()) return path + ": $: a table is an array of rows";
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const std::string row = path + ": $[" + std::to_string(i) + "]";
        if (!root[i].IsObject()) return row + ": a row is an object of whole numbers";
        for (const auto& member : root[i].GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            // RapidJSON stores 1.5, 3.0 and integers too big for 64 bits as doubles, so all of
            // these are refused here.
            if (!member.value.IsNumber() || member.value.IsDouble()) {
                return row + "." + name + ": expected a whole number, not " +
                       (member.value.IsString()   ? "text"
                        : member.value.IsNumber() ? "a fraction or a number beyond int"
                                                  : "this");
            }
            // Catches integers that RapidJSON holds exactly but int cannot: 3000000000 gets this
            // far and is refused, while 2147483647 passes.
            if (!member.value.IsInt()) return row + "." + name + ": the number is out of range (beyond int)";
        }
    }
    return "";
}

} // namespace engine
