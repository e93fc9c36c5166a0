/*
 * Keeps the looks of placeholder pictures by name, read from a JSON catalog when a name is first
 * looked up. find() calls ensureLoaded(), which passes the file's text to loadFromText(). Calling
 * loadFromText() directly also counts as loading, so a later lookup does not read the file on top.
 * After reset() the next lookup reads it again.
 */
#include "cache/PlaceholderCatalog.h"

#include "base/Log.h"
#include "data/JsonDocument.h"
#include "data/JsonReader.h"
#include "files/FileUtils.h"

namespace engine {
namespace {

using Shape = PlaceholderLook::Shape;

// The match is exact and case-sensitive. On an unknown name `out` keeps its value.
bool parseShape(const std::string& s, Shape& out) {
    static const std::pair<const char*, Shape> kShapes[] = {
        {"rect", Shape::Rect}, {"rounded", Shape::Rounded},   {"circle", Shape::Circle}, {"diamond", Shape::Diamond},
        {"ring", Shape::Ring}, {"triangle", Shape::Triangle}, {"star", Shape::Star},     {"arrow", Shape::Arrow},
    };
    for (const auto& [name, shape] : kShapes) {
        if (s == name) {
            out = shape;
            return true;
        }
    }
    return false;
}

} // namespace

PlaceholderCatalog& PlaceholderCatalog::shared() {
    static PlaceholderCatalog catalog;
    return catalog;
}

void PlaceholderCatalog::reset() {
    looks_.clear();
    loaded_ = false;
}

void PlaceholderCatalog::ensureLoaded() {
    if (loaded_) return;
    // Set before the attempt, so a missing or broken catalog is tried and logged once, not at
    // every lookup.
    loaded_ = true;
    if (!FileUtils::shared().isFileExist(kFileName)) return; // no placeholders: only real pictures
    auto text = FileUtils::shared().getStringFromFile(kFileName, JsonDocument::kMaxBytes);
    std::string error;
    if (text && !loadFromText(*text, kFileName, error)) logError(error);
}

std::optional<PlaceholderLook> PlaceholderCatalog::find(const std::string& name) {
    ensureLoaded();
    auto it = looks_.find(name);
    if (it == looks_.end()) return std::nullopt;
    // The caller gets a copy, which stays valid after the catalog is reset or reloaded.
    return it->second;
}

bool PlaceholderCatalog::loadFromText(const std::string& text, const std::string& fileName, std::string& error) {
    loaded_ = true; // this text is the catalog now, whatever the assets hold
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    JsonReader r(fileName, error);
    const auto& root = doc.root();
    const auto* pictures = root.IsObject() ? JsonReader::find(root, "pictures") : nullptr;
    if (!pictures || !pictures->IsObject()) return r.fail("$", "expected an object with an object member \"pictures\"");
    // Entries gather here first, so an error in a later one leaves looks_ as it was.
    std::map<std::string, PlaceholderLook> parsed;
    for (const auto& entry : pictures->GetObject()) {
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        std::string path = r.member("pictures", name);
        const auto& v = entry.value;
        if (!r.object(v, path)) return false;
        // A fresh look for each entry means members left out keep their defaults and nothing
        // carries over from the entry before.
        PlaceholderLook look;
        const auto* size = JsonReader::find(v, "size");
        if (!size || !size->IsArray() || size->Size() != 2 || !(*size)[0].IsInt() || !(*size)[1].IsInt()) {
            return r.fail(path + ".size", "expected [width, height] in whole pixels");
        }
        look.width = (*size)[0].GetInt();
        look.height = (*size)[1].GetInt();
        if (look.width <= 0 || look.height <= 0 || look.width > 4096 || look.height > 4096) {
            return r.fail(path + ".size", "width and height must be 1 to 4096");
        }
        // Checking the types up front is what allows the GetString() calls below, which rapidjson
        // permits only on strings. All five members are optional.
        for (const char* key : {"shape", "fill", "border", "text", "label"}) {
            if (v.HasMember(key) && !v[key].IsString()) return r.fail(path + "." + key, "expected a string");
        }
        if (v.HasMember("shape") && !parseShape(v["shape"].GetString(), look.shape)) {
            return r.fail(path + ".shape", "unknown shape \"" + r.printable(v["shape"].GetString()) + "\"");
        }
        // Each key is paired with the address of its field, so parseColor() writes straight into
        // `look`.
        const std::pair<const char*, Color4B*> colors[] = {
            {"fill", &look.fill}, {"border", &look.border}, {"text", &look.textColor}};
        for (const auto& [key, target] : colors) {
            if (v.HasMember(key) && !JsonReader::parseColor(v[key].GetString(), true, *target)) {
                return r.fail(path + "." + key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
        }
        if (v.HasMember("label")) look.label = v["label"].GetString();
        if (!r.boolean(v, "stripes", path, look.stripes)) return false;
        // If a name appears twice in the text, the later entry wins.
        parsed[name] = look;
    }
    // This merges rather than replaces: a name loaded earlier stays unless the new text has it
    // too. If "a.png" was known and the text holds only "b.png", both can be found afterwards.
    for (auto& [name, look] : parsed) looks_[name] = look;
    return true;
}

} // namespace engine
