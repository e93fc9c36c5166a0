#include "cache/PlaceholderCatalog.h"

#include "base/Log.h"
#include "data/JsonDocument.h"
#include "files/FileUtils.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

using Shape = PlaceholderSpec::Shape;

bool parseShape(const std::string& s, Shape& out) {
    static const std::pair<const char*, Shape> kShapes[] = {
        {"rect", Shape::Rect},       {"rounded", Shape::Rounded},   {"circle", Shape::Circle}, {"diamond", Shape::Diamond},
        {"ring", Shape::Ring},       {"triangle", Shape::Triangle}, {"star", Shape::Star},     {"arrow", Shape::Arrow},
    };
    for (const auto& [name, shape] : kShapes) {
        if (s == name) {
            out = shape;
            return true;
        }
    }
    return false;
}

// "#rrggbb" or "#rrggbbaa".
bool parseColor(const std::string& s, Color4B& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    auto channel = [&](size_t at) { return static_cast<uint8_t>(std::strtoul(s.substr(at, 2).c_str(), nullptr, 16)); };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : uint8_t(255)};
    return true;
}

} // namespace

PlaceholderCatalog& PlaceholderCatalog::shared() {
    static PlaceholderCatalog catalog;
    return catalog;
}

void PlaceholderCatalog::reset() {
    specs_.clear();
    loaded_ = false;
}

void PlaceholderCatalog::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (!FileUtils::shared().isFileExist(kFileName)) return; // no placeholders: only real pictures
    auto text = FileUtils::shared().getStringFromFile(kFileName, JsonDocument::kMaxBytes);
    std::string error;
    if (text && !loadFromText(*text, kFileName, error)) logError(error);
}

std::optional<PlaceholderSpec> PlaceholderCatalog::find(const std::string& name) {
    ensureLoaded();
    auto it = specs_.find(name);
    if (it == specs_.end()) return std::nullopt;
    return it->second;
}

bool PlaceholderCatalog::loadFromText(const std::string& text, const std::string& fileName, std::string& error) {
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    const auto& root = doc.root();
    auto fail = [&](const std::string& path, const std::string& reason) {
        error = fileName + ": " + path + ": " + reason;
        return false;
    };
    if (!root.IsObject() || !root.HasMember("pictures") || !root["pictures"].IsObject()) {
        return fail("$", "expected an object with an object member \"pictures\"");
    }
    std::map<std::string, PlaceholderSpec> parsed;
    for (const auto& entry : root["pictures"].GetObject()) {
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        std::string path = "pictures." + name;
        const auto& v = entry.value;
        if (!v.IsObject()) return fail(path, "expected an object");
        PlaceholderSpec spec;
        if (!v.HasMember("size") || !v["size"].IsArray() || v["size"].Size() != 2 || !v["size"][0].IsInt() ||
            !v["size"][1].IsInt()) {
            return fail(path + ".size", "expected [width, height] in whole pixels");
        }
        spec.width = v["size"][0].GetInt();
        spec.height = v["size"][1].GetInt();
        if (spec.width <= 0 || spec.height <= 0 || spec.width > 4096 || spec.height > 4096) {
            return fail(path + ".size", "width and height must be 1 to 4096");
        }
        for (const char* key : {"shape", "fill", "border", "text", "label"}) {
            if (v.HasMember(key) && !v[key].IsString()) return fail(path + "." + key, "expected a string");
        }
        if (v.HasMember("shape") && !parseShape(v["shape"].GetString(), spec.shape)) {
            return fail(path + ".shape", "unknown shape \"" + std::string(v["shape"].GetString()) + "\"");
        }
        const std::pair<const char*, Color4B*> colors[] = {{"fill", &spec.fill}, {"border", &spec.border}, {"text", &spec.textColor}};
        for (const auto& [key, target] : colors) {
            if (v.HasMember(key) && !parseColor(v[key].GetString(), *target)) {
                return fail(path + "." + key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
        }
        if (v.HasMember("label")) spec.label = v["label"].GetString();
        if (v.HasMember("stripes")) {
            if (!v["stripes"].IsBool()) return fail(path + ".stripes", "expected true or false");
            spec.stripes = v["stripes"].GetBool();
        }
        parsed[name] = spec;
    }
    for (auto& [name, spec] : parsed) specs_[name] = spec;
    return true;
}

} // namespace engine
