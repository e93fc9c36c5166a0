#include "data/ContentValidator.h"

#include "armature/ArmatureDataManager.h"
#include "armature/ArmatureFileData.h"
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

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

ContentValidator::Kind ContentValidator::kindOf(const std::string& path, const std::string& text) {
    if (path == PlaceholderCatalog::kFileName) return Kind::Placeholders;
    if (startsWith(path, "data/") && endsWith(path, ".json")) return Kind::Table;
    if (endsWith(path, ".ExportJson")) return startsWith(path, "ZQV_UI/") ? Kind::Layout : Kind::Armature;
    if (endsWith(path, ".plist")) {
        // Both sprite sheets and particle emitters use the name; a sheet lists its frames.
        JsonDocument doc;
        if (doc.parse(text, path) && doc.root().IsObject() && !doc.root().HasMember("frames")) return Kind::Particles;
        return Kind::Sheet;
    }
    return Kind::NotData;
}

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
        if (!doc.parse(text, path)) error = doc.error();
        else if (!doc.root().IsArray()) error = path + ": $: a table is an array of rows";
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
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) paths.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::vector<std::string> errors;
    if (ec) errors.push_back(root + ": cannot be read: " + ec.message());
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        auto text = FileUtils::readFile(root + "/" + path, JsonDocument::kMaxBytes);
        if (!text) {
            if (kindOf(path, "") != Kind::NotData) errors.push_back(path + ": cannot be read or is too large");
            continue;
        }
        if (std::string error = validateText(path, *text); !error.empty()) errors.push_back(error);
    }
    return errors;
}

} // namespace engine
