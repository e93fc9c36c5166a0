// LayoutParser: the member tables and checks of the layout format, one JSON path per message.
#include "ui/LayoutParser.h"

#include "data/JsonDocument.h"
#include "data/JsonReader.h"

#include <array>
#include <cstdint>

namespace engine::ui {
namespace {

using Value = rapidjson::Value;
using Type = WidgetData::Type;

// Turns the JSON text of a layout into a checked WidgetData tree, stopping at the first problem
// with a message that names the member's path. LayoutParser::parse loads the document and hands
// its top value to a Reader, whose readLayout checks the outer object and then calls readWidget,
// which recurses through the children. Each widget's type selects a table of permitted members;
// the common members are read first, then those of the type. The Reader carries the error sink and
// a running widget count through the whole recursion, so one Reader serves one layout.
const std::vector<std::string_view> kCommonMembers = {
    "type",    "name",  "tag",     "pos",          "anchor",         "z",       "scale",  "rotation",
    "opacity", "color", "visible", "touchEnabled", "swallowTouches", "enabled", "bright", "children",
};

struct TypeInfo {
    const char* name;
    Type type;
    std::vector<std::string_view> members; // the common ones, then its own

    // Copies kCommonMembers, which therefore has to stay defined above kTypes: objects at
    // namespace scope in one source file are initialised in order of definition.
    TypeInfo(const char* n, Type t, std::initializer_list<std::string_view> own) : name(n), type(t), members(kCommonMembers) {
        members.insert(members.end(), own);
    }
};

// A new member has to be listed here as well as read further down, otherwise checkMembers rejects
// the layouts that use it.
const std::array<TypeInfo, 6> kTypes = {{
    {"Panel", Type::Panel, {"size", "background", "source", "backgroundColor", "clipping"}},
    {"Button", Type::Button, {"size", "normal", "pressed", "disabled", "source", "title", "fontSize", "titleColor"}},
    {"ImageView", Type::ImageView, {"size", "picture", "source"}},
    {"LoadingBar", Type::LoadingBar, {"size", "picture", "source", "percent", "direction"}},
    {"TextAtlas", Type::TextAtlas, {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
    {"Label", Type::Label, {"text", "fontSize"}},
}};

// Written by hand for the error messages, so it has to be kept in step with kTypes.
const char* kTypeList = "Panel, Button, ImageView, LoadingBar, TextAtlas, Label";

// Also the length limit for colours, choices, picture names and the start character, not just for
// widget names.
constexpr size_t kName = LayoutParser::kMaxNameLength;
constexpr size_t kText = LayoutParser::kMaxTextLength;
constexpr double kBig = LayoutParser::kMaxCoordinate;

class Reader {
public:
    Reader(const std::string& fileName, std::string& error)
        : r_(fileName, error, {.twice = "appears twice", .notesOnce = true}) {}

    // Reads the outer object. "version" may be left out but has to be the integer 1 when given;
    // "root" is required.
    bool readLayout(const Value& top, LayoutData& out) {
        if (!top.IsObject()) return r_.fail("(top)", "expected an object with a \"root\" widget");
        if (!r_.checkMembers(top, "", {"version", "size", "root"}, "unknown member for the layout")) return false;
        if (const Value* v = JsonReader::find(top, "version")) {
            if (!v->IsInt() || v->GetInt() != 1) return r_.fail("version", "expected 1");
        }
        std::optional<Size> size;
        if (!readSize(top, "", size)) return false;
        // readSize accepts zero, which is fine for a widget but not for a design size, hence the
        // stricter test here.
        if (size && (size->width <= 0 || size->height <= 0)) return r_.fail("size", "width and height must be above 0");
        const Value* root = JsonReader::find(top, "root");
        if (!root) return r_.fail("root", "missing; expected the root widget");
        if (!readWidget(*root, "root", 1, out.root)) return false;
        // The root inherits the layout's size only when it has none of its own. With a layout size
        // of 960 x 640 and no root size, both end up 960 x 640; with a root size of 400 x 300 the
        // root keeps it and the design size stays 960 x 640.
        if (!out.root.size && size) out.root.size = size;
        out.designSize = size ? *size : out.root.size.value_or(Size{});
        out.widgetCount = count_;
        return true;
    }

private:
    // Leaves `out` empty when there is no "size", so callers can tell an absent size from one of
    // [0, 0].
    bool readSize(const Value& object, const std::string& path, std::optional<Size>& out) {
        Vec2 s;
        if (!r_.pair(object, "size", path, s, 0, kBig, "[width, height]")) return false;
        if (JsonReader::find(object, "size")) out = Size(s.x, s.y);
        return true;
    }

    bool readColor(const Value& object, const char* key, const std::string& path, bool alpha, std::optional<Color4B>& out) {
        std::string text;
        // An absent colour has to leave here: the empty text would otherwise go on to parseColor
        // as if the file had given it.
        if (!JsonReader::find(object, key)) return true;
        if (!r_.string(object, key, path, text, kName)) return false;
        Color4B c;
        if (!JsonReader::parseColor(text, alpha, c)) {
            return r_.fail(r_.member(path, key), std::string("expected a colour \"#rrggbb\"") +
                                                     (alpha ? " or \"#rrggbbaa\"" : "") + ", got \"" + r_.printable(text) + "\"");
        }
        out = c;
        return true;
    }

    // Leaves `out` at its default when the member is absent. Alpha is not accepted, so dropping it
    // with rgb() loses nothing.
    bool readColor3(const Value& object, const char* key, const std::string& path, Color3B& out) {
        std::optional<Color4B> c;
        if (!readColor(object, key, path, false, c)) return false;
        if (c) out = c->rgb();
        return true;
    }

    // Maps a string member to an enum value, keeping `out` as it is when the member is absent. The
    // list of names for the message is built up while searching, so "up" as a direction gives:
    // expected "left" or "right", got "up".
    template <class E>
    bool readChoice(const Value& object, const char* key, const std::string& path,
                    std::initializer_list<std::pair<const char*, E>> choices, E& out) {
        std::string text;
        if (!JsonReader::find(object, key)) return true;
        if (!r_.string(object, key, path, text, kName)) return false;
        std::string expected;
        for (const auto& [name, value] : choices) {
            if (text == name) {
                out = value;
                return true;
            }
            expected += std::string(expected.empty() ? "" : " or ") + "\"" + name + "\"";
        }
        return r_.fail(r_.member(path, key), "expected " + expected + ", got \"" + r_.printable(text) + "\"");
    }

    // Fills `out` from one widget and, through recursion, everything below it. The root is at
    // depth 1, so a widget at exactly kMaxDepth still passes. Depth is tested first, which bounds
    // the recursion for deeply nested input. On failure `out` may be half filled; parse discards
    // the whole tree then.
    bool readWidget(const Value& v, const std::string& path, int depth, WidgetData& out) {
        if (depth > LayoutParser::kMaxDepth) {
            return r_.fail(path, "widgets nested deeper than " + std::to_string(LayoutParser::kMaxDepth) + " levels");
        }
        if (!v.IsObject()) return r_.fail(path, "expected a widget object");
        // Counts over the whole tree, not per parent, and before the widget's members are read, so
        // an oversized layout stops early.
        if (++count_ > LayoutParser::kMaxWidgets) {
            return r_.fail(path, "more than " + std::to_string(LayoutParser::kMaxWidgets) + " widgets in one layout");
        }
        out.path = path;
        const Value* typeValue = JsonReader::find(v, "type");
        if (!typeValue) return r_.fail(path + ".type", std::string("missing; expected one of ") + kTypeList);
        if (!typeValue->IsString()) return r_.fail(path + ".type", "expected a string");
        // Built with the explicit length, so a type name containing a zero character is compared
        // whole and not cut short.
        std::string_view typeName(typeValue->GetString(), typeValue->GetStringLength());
        const TypeInfo* info = nullptr;
        for (const TypeInfo& t : kTypes) {
            if (typeName == t.name) info = &t;
        }
        if (!info) {
            return r_.fail(path + ".type",
                           "unknown widget type \"" + r_.printable(typeName) + "\" (expected one of " + kTypeList + ")");
        }
        out.type = info->type;
        // Runs before any member is read, so a misspelt name is reported instead of silently
        // leaving a default in place.
        if (!r_.checkMembers(v, path, info->members, std::string("unknown member for a ") + info->name)) return false;

        // Common members.
        Vec2 anchor;
        // Read as an int so that the 0 to 255 range can be checked before the value is narrowed to
        // uint8_t below.
        int opacity = 255;
        std::optional<Color4B> color;
        if (!r_.string(v, "name", path, out.name, kName) || !r_.integer(v, "tag", path, out.tag, INT32_MIN, INT32_MAX) ||
            !r_.pair(v, "pos", path, out.position, -kBig, kBig) || !r_.pair(v, "anchor", path, anchor, -10, 10) ||
            !r_.integer(v, "z", path, out.z, -1000000, 1000000) || !readScale(v, path, out) ||
            !r_.number(v, "rotation", path, out.rotation, -36000, 36000) || !r_.integer(v, "opacity", path, opacity, 0, 255) ||
            !readColor(v, "color", path, false, color) || !r_.boolean(v, "visible", path, out.visible) ||
            !r_.boolean(v, "swallowTouches", path, out.swallowTouches) || !r_.boolean(v, "enabled", path, out.enabled) ||
            !r_.boolean(v, "bright", path, out.bright)) {
            return false;
        }
        // Set only when the file gives an anchor, so that an absent one stays distinct from an
        // explicit [0, 0].
        if (JsonReader::find(v, "anchor")) out.anchor = anchor;
        out.opacity = uint8_t(opacity);
        if (color) out.color = color->rgb();
        // Kept optional for the same reason: an explicit false differs from saying nothing, which
        // leaves the choice to whoever builds the widget.
        if (JsonReader::find(v, "touchEnabled")) {
            bool on = false;
            if (!r_.boolean(v, "touchEnabled", path, on)) return false;
            out.touchEnabled = on;
        }
        // Read for every type without a test of the type: for a TextAtlas or Label, checkMembers
        // has already refused both "size" and "source".
        if (!readSize(v, path, out.size) ||
            !readChoice<TextureType>(v, "source", path, {{"file", TextureType::File}, {"frame", TextureType::Frame}},
                                     out.source)) {
            return false;
        }

        if (!readTypeMembers(v, path, out)) return false;

        // Children.
        if (const Value* children = JsonReader::find(v, "children")) {
            std::string where = path + ".children";
            if (!children->IsArray()) return r_.fail(where, "expected an array of widgets");
            if (children->Size() > LayoutParser::kMaxChildren) {
                return r_.fail(where, "more than " + std::to_string(LayoutParser::kMaxChildren) + " children");
            }
            // Sized once before the recursion, because each call below holds a reference to its
            // element and growing the vector would invalidate it.
            out.children.resize(children->Size());
            for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                if (!readWidget((*children)[i], JsonReader::index(where, i), depth + 1, out.children[i])) return false;
            }
        }
        return true;
    }

    // Accepts one number for both axes or a pair: 2 gives 2 and 2, [2, -1] gives 2 and -1. Each
    // factor has to lie within -1000 to 1000.
    bool readScale(const Value& v, const std::string& path, WidgetData& out) {
        const Value* s = JsonReader::find(v, "scale");
        if (!s) return true;
        constexpr double kMaxScale = 1000;
        if (s->IsNumber()) {
            if (!r_.number(*s, path + ".scale", out.scaleX, -kMaxScale, kMaxScale)) return false;
            out.scaleY = out.scaleX;
            return true;
        }
        if (!s->IsArray() || s->Size() != 2) return r_.fail(path + ".scale", "expected a number or [sx, sy]");
        return r_.number((*s)[0], path + ".scale[0]", out.scaleX, -kMaxScale, kMaxScale) &&
               r_.number((*s)[1], path + ".scale[1]", out.scaleY, -kMaxScale, kMaxScale);
    }

    // Reads the members that belong to the type alone. out.type, out.size and out.source have to
    // be set already; the Button check below depends on the size.
    bool readTypeMembers(const Value& v, const std::string& path, WidgetData& out) {
        switch (out.type) {
        case Type::Panel:
            return r_.string(v, "background", path, out.picture, kName) &&
                   readColor(v, "backgroundColor", path, true, out.backgroundColor) &&
                   r_.boolean(v, "clipping", path, out.clipping);
        case Type::Button:
            if (!r_.string(v, "normal", path, out.normal, kName) || !r_.string(v, "pressed", path, out.pressed, kName) ||
                !r_.string(v, "disabled", path, out.disabled, kName) || !r_.string(v, "title", path, out.text, kText) ||
                !r_.number(v, "fontSize", path, out.fontSize, 1, 200) || !readColor3(v, "titleColor", path, out.titleColor)) {
                return false;
            }
            // Without a picture to take its size from, a button needs an explicit one.
            if (out.normal.empty() && !out.size) return r_.fail(path, "a button needs a \"normal\" picture or a \"size\"");
            return true;
        case Type::ImageView:
            return r_.string(v, "picture", path, out.picture, kName);
        case Type::LoadingBar:
            return r_.string(v, "picture", path, out.picture, kName) && r_.number(v, "percent", path, out.percent, 0, 100) &&
                   readChoice<LoadingBar::Direction>(
                       v, "direction", path, {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}},
                       out.direction);
        case Type::TextAtlas: {
            // The default stands when "startChar" is absent, and passes the same check below as a
            // given value.
            std::string start = "0";
            if (!r_.string(v, "text", path, out.text, kText) || !r_.string(v, "charMap", path, out.charMap, kName) ||
                !r_.integer(v, "itemWidth", path, out.itemWidth, 1, 1024) ||
                !r_.integer(v, "itemHeight", path, out.itemHeight, 1, 1024) || !r_.string(v, "startChar", path, start, kName)) {
                return false;
            }
            if (out.charMap.empty()) return r_.fail(path + ".charMap", "missing; expected the character-map picture");
            // The range check applies only to a value that is there, so absence needs its own test
            // to be reported.
            if (!JsonReader::find(v, "itemWidth"))
                return r_.fail(path + ".itemWidth", "missing; expected the glyph width in pixels");
            if (!JsonReader::find(v, "itemHeight")) {
                return r_.fail(path + ".itemHeight", "missing; expected the glyph height in pixels");
            }
            // size() counts bytes, so a character outside ASCII, which takes at least two bytes in
            // UTF-8, fails on length before its value matters.
            if (start.size() != 1 || start[0] < 0x20 || start[0] > 0x7e) {
                return r_.fail(path + ".startChar", "expected one printable ASCII character");
            }
            out.startChar = start[0];
            return true;
        }
        case Type::Label:
            return r_.string(v, "text", path, out.text, kText) && r_.number(v, "fontSize", path, out.fontSize, 1, 200);
        }
        return true;
    }

    JsonReader r_;
    // Widgets entered so far. It is never reset, and after a successful read it equals the number
    // of widgets in the tree.
    size_t count_ = 0;
};

} // namespace

// Clears `out` first, so nothing from an earlier parse survives, and again when a check fails, so
// the caller never gets a half-read tree. After a failure even fileName is empty.
bool LayoutParser::parse(std::string_view text, const std::string& fileName, LayoutData& out, std::string& error) {
    out = LayoutData{};
    out.fileName = fileName;
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    // The reader works on values owned by `doc`, so the document has to outlive it.
    Reader reader(fileName, error);
    if (!reader.readLayout(doc.root(), out)) {
        out = LayoutData{};
        return false;
    }
    // Empties any message the caller's string still held from before, so success always comes with
    // an empty error.
    error.clear();
    return true;
}

} // namespace engine::ui
