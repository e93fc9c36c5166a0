// LayoutParser: the member tables and checks of the layout format, one JSON path per message.
#include "ui/LayoutParser.h"

#include "data/JsonDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

namespace engine::ui {
namespace {

using Value = rapidjson::Value;
using Type = WidgetData::Type;

struct TypeInfo {
    const char* name;
    Type type;
    std::vector<std::string_view> members; // beyond the common ones
};

const std::vector<std::string_view> kCommonMembers = {
    "type",    "name",  "tag",     "pos",          "anchor",         "z",       "scale",  "rotation",
    "opacity", "color", "visible", "touchEnabled", "swallowTouches", "enabled", "bright", "children",
};

const std::array<TypeInfo, 6> kTypes = {{
    {"Panel", Type::Panel, {"size", "background", "source", "backgroundColor", "clipping"}},
    {"Button", Type::Button, {"size", "normal", "pressed", "disabled", "source", "title", "fontSize", "titleColor"}},
    {"ImageView", Type::ImageView, {"size", "picture", "source"}},
    {"LoadingBar", Type::LoadingBar, {"size", "picture", "source", "percent", "direction"}},
    {"TextAtlas", Type::TextAtlas, {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
    {"Label", Type::Label, {"text", "fontSize"}},
}};

const char* kTypeList = "Panel, Button, ImageView, LoadingBar, TextAtlas, Label";

// A name from the file, made safe to print: control bytes escaped, long ones cut.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s.substr(0, 64)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (s.size() > 64) out += "...";
    return out;
}

// "#rrggbb", or "#rrggbbaa" when `alpha` is allowed.
bool parseColor(std::string_view s, bool alpha, Color4B& out) {
    if (!(s.size() == 7 || (alpha && s.size() == 9)) || s[0] != '#') return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < s.size(); i += 2) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = s[j];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[i / 2] = uint8_t(value);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

class Reader {
public:
    explicit Reader(const std::string& fileName) : file_(fileName) {}

    bool readLayout(const Value& top, LayoutData& out) {
        if (!top.IsObject()) return fail("(top)", "expected an object with a \"root\" widget");
        if (!checkMembers(top, "(top)", {"version", "size", "root"}, "the layout")) return false;
        if (const Value* v = find(top, "version")) {
            if (!v->IsInt() || v->GetInt() != 1) return fail("version", "expected 1");
        }
        std::optional<Size> size;
        if (!readSize(top, "size", "", size)) return false;
        if (size && (size->width <= 0 || size->height <= 0)) return fail("size", "width and height must be above 0");
        const Value* root = find(top, "root");
        if (!root) return fail("root", "missing; expected the root widget");
        if (!readWidget(*root, "root", 1, out.root)) return false;
        if (!out.root.size && size) out.root.size = size;
        out.designSize = size ? *size : out.root.size.value_or(Size{});
        out.widgetCount = count_;
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& path, const std::string& reason) {
        error_ = file_ + ": " + path + ": " + reason;
        return false;
    }

    static const Value* find(const Value& object, const char* key) {
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    static std::string join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    // Every member must be known (members starting with '_' are notes and ignored) and appear once.
    bool checkMembers(const Value& object, const std::string& path, const std::vector<std::string_view>& allowed,
                      const std::string& what, const std::vector<std::string_view>* more = nullptr) {
        std::set<std::string_view> seen;
        for (const auto& m : object.GetObject()) {
            std::string_view name(m.name.GetString(), m.name.GetStringLength());
            std::string where = path == "(top)" ? printable(name) : path + "." + printable(name);
            if (!seen.insert(name).second) return fail(where, "appears twice");
            if (!name.empty() && name[0] == '_') continue;
            bool known = std::find(allowed.begin(), allowed.end(), name) != allowed.end() ||
                         (more && std::find(more->begin(), more->end(), name) != more->end());
            if (!known) return fail(where, "unknown member for " + what);
        }
        return true;
    }

    bool readString(const Value& object, const char* key, const std::string& path, std::string& out,
                    size_t maxLength = LayoutParser::kMaxNameLength) {
        const Value* v = find(object, key);
        if (!v) return true;
        if (!v->IsString()) return fail(join(path, key), "expected a string");
        if (v->GetStringLength() > maxLength) {
            return fail(join(path, key), "longer than " + std::to_string(maxLength) + " bytes");
        }
        std::string_view s(v->GetString(), v->GetStringLength());
        if (s.find('\0') != std::string_view::npos) return fail(join(path, key), "contains a NUL character");
        out.assign(s);
        return true;
    }

    bool readBool(const Value& object, const char* key, const std::string& path, bool& out) {
        const Value* v = find(object, key);
        if (!v) return true;
        if (!v->IsBool()) return fail(join(path, key), "expected true or false");
        out = v->GetBool();
        return true;
    }

    bool readInt(const Value& object, const char* key, const std::string& path, int& out, int min, int max) {
        const Value* v = find(object, key);
        if (!v) return true;
        if (!v->IsInt()) return fail(join(path, key), "expected a whole number");
        int n = v->GetInt();
        if (n < min || n > max) {
            return fail(join(path, key),
                        "expected " + std::to_string(min) + " to " + std::to_string(max) + ", got " + std::to_string(n));
        }
        out = n;
        return true;
    }

    bool number(const Value& v, const std::string& path, double min, double max, float& out) {
        if (!v.IsNumber()) return fail(path, "expected a number");
        double d = v.GetDouble();
        if (!std::isfinite(d) || d < min || d > max) {
            return fail(path, "expected a number from " + trim(min) + " to " + trim(max));
        }
        out = float(d);
        return true;
    }

    static std::string trim(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    bool readNumber(const Value& object, const char* key, const std::string& path, float& out, double min, double max) {
        const Value* v = find(object, key);
        return !v || number(*v, join(path, key), min, max, out);
    }

    bool readPair(const Value& object, const char* key, const std::string& path, std::optional<Vec2>& out, double min,
                  double max) {
        const Value* v = find(object, key);
        if (!v) return true;
        std::string where = join(path, key);
        if (!v->IsArray() || v->Size() != 2) return fail(where, "expected [x, y]");
        Vec2 p;
        if (!number((*v)[0], where + "[0]", min, max, p.x) || !number((*v)[1], where + "[1]", min, max, p.y)) return false;
        out = p;
        return true;
    }

    bool readSize(const Value& object, const char* key, const std::string& path, std::optional<Size>& out) {
        const Value* v = find(object, key);
        if (!v) return true;
        std::string where = join(path, key);
        if (!v->IsArray() || v->Size() != 2) return fail(where, "expected [width, height]");
        Size s;
        if (!number((*v)[0], where + "[0]", 0, LayoutParser::kMaxCoordinate, s.width) ||
            !number((*v)[1], where + "[1]", 0, LayoutParser::kMaxCoordinate, s.height)) {
            return false;
        }
        out = s;
        return true;
    }

    bool readColor(const Value& object, const char* key, const std::string& path, bool alpha, std::optional<Color4B>& out) {
        std::string text;
        if (!readString(object, key, path, text)) return false;
        if (!find(object, key)) return true;
        Color4B c;
        if (!parseColor(text, alpha, c)) {
            return fail(join(path, key), std::string("expected a colour \"#rrggbb\"") + (alpha ? " or \"#rrggbbaa\"" : "") +
                                             ", got \"" + printable(text) + "\"");
        }
        out = c;
        return true;
    }

    bool readColor3(const Value& object, const char* key, const std::string& path, Color3B& out) {
        std::optional<Color4B> c;
        if (!readColor(object, key, path, false, c)) return false;
        if (c) out = c->rgb();
        return true;
    }

    template <class E>
    bool readChoice(const Value& object, const char* key, const std::string& path,
                    std::initializer_list<std::pair<const char*, E>> choices, E& out) {
        std::string text;
        if (!readString(object, key, path, text)) return false;
        if (!find(object, key)) return true;
        std::string expected;
        for (const auto& [name, value] : choices) {
            if (text == name) {
                out = value;
                return true;
            }
            expected += std::string(expected.empty() ? "" : " or ") + "\"" + name + "\"";
        }
        return fail(join(path, key), "expected " + expected + ", got \"" + printable(text) + "\"");
    }

    bool readWidget(const Value& v, const std::string& path, int depth, WidgetData& out) {
        if (depth > LayoutParser::kMaxDepth) {
            return fail(path, "widgets nested deeper than " + std::to_string(LayoutParser::kMaxDepth) + " levels");
        }
        if (!v.IsObject()) return fail(path, "expected a widget object");
        if (++count_ > LayoutParser::kMaxWidgets) {
            return fail(path, "more than " + std::to_string(LayoutParser::kMaxWidgets) + " widgets in one layout");
        }
        out.path = path;
        const Value* typeValue = find(v, "type");
        if (!typeValue) return fail(path + ".type", std::string("missing; expected one of ") + kTypeList);
        if (!typeValue->IsString()) return fail(path + ".type", "expected a string");
        std::string_view typeName(typeValue->GetString(), typeValue->GetStringLength());
        const TypeInfo* info = nullptr;
        for (const TypeInfo& t : kTypes) {
            if (typeName == t.name) info = &t;
        }
        if (!info) {
            return fail(path + ".type",
                        "unknown widget type \"" + printable(typeName) + "\" (expected one of " + kTypeList + ")");
        }
        out.type = info->type;
        if (!checkMembers(v, path, kCommonMembers, std::string("a ") + info->name, &info->members)) return false;

        // Common members.
        constexpr double kBig = LayoutParser::kMaxCoordinate;
        std::optional<Vec2> pos;
        int opacity = 255;
        std::optional<Color4B> color;
        if (!readString(v, "name", path, out.name) || !readInt(v, "tag", path, out.tag, INT32_MIN, INT32_MAX) ||
            !readPair(v, "pos", path, pos, -kBig, kBig) || !readPair(v, "anchor", path, out.anchor, -10, 10) ||
            !readInt(v, "z", path, out.z, -1000000, 1000000) || !readScale(v, path, out) ||
            !readNumber(v, "rotation", path, out.rotation, -36000, 36000) || !readInt(v, "opacity", path, opacity, 0, 255) ||
            !readColor(v, "color", path, false, color) || !readBool(v, "visible", path, out.visible) ||
            !readBool(v, "swallowTouches", path, out.swallowTouches) || !readBool(v, "enabled", path, out.enabled) ||
            !readBool(v, "bright", path, out.bright)) {
            return false;
        }
        if (pos) out.position = *pos;
        out.opacity = uint8_t(opacity);
        if (color) out.color = color->rgb();
        if (find(v, "touchEnabled")) {
            bool on = false;
            if (!readBool(v, "touchEnabled", path, on)) return false;
            out.touchEnabled = on;
        }
        if (!readSize(v, "size", path, out.size) ||
            !readChoice<TextureType>(v, "source", path, {{"file", TextureType::File}, {"frame", TextureType::Frame}},
                                     out.source)) {
            return false;
        }

        if (!readTypeMembers(v, path, out)) return false;

        // Children.
        if (const Value* children = find(v, "children")) {
            std::string where = path + ".children";
            if (!children->IsArray()) return fail(where, "expected an array of widgets");
            if (children->Size() > LayoutParser::kMaxChildren) {
                return fail(where, "more than " + std::to_string(LayoutParser::kMaxChildren) + " children");
            }
            out.children.resize(children->Size());
            for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                if (!readWidget((*children)[i], where + "[" + std::to_string(i) + "]", depth + 1, out.children[i])) return false;
            }
        }
        return true;
    }

    bool readScale(const Value& v, const std::string& path, WidgetData& out) {
        const Value* s = find(v, "scale");
        if (!s) return true;
        constexpr double kMaxScale = 1000;
        if (s->IsNumber()) {
            if (!number(*s, path + ".scale", -kMaxScale, kMaxScale, out.scaleX)) return false;
            out.scaleY = out.scaleX;
            return true;
        }
        if (!s->IsArray() || s->Size() != 2) return fail(path + ".scale", "expected a number or [sx, sy]");
        return number((*s)[0], path + ".scale[0]", -kMaxScale, kMaxScale, out.scaleX) &&
               number((*s)[1], path + ".scale[1]", -kMaxScale, kMaxScale, out.scaleY);
    }

    bool readTypeMembers(const Value& v, const std::string& path, WidgetData& out) {
        constexpr size_t kText = LayoutParser::kMaxTextLength;
        switch (out.type) {
        case Type::Panel:
            return readString(v, "background", path, out.picture) &&
                   readColor(v, "backgroundColor", path, true, out.backgroundColor) &&
                   readBool(v, "clipping", path, out.clipping);
        case Type::Button:
            if (!readString(v, "normal", path, out.normal) || !readString(v, "pressed", path, out.pressed) ||
                !readString(v, "disabled", path, out.disabled) || !readString(v, "title", path, out.text, kText) ||
                !readNumber(v, "fontSize", path, out.fontSize, 1, 200) || !readColor3(v, "titleColor", path, out.titleColor)) {
                return false;
            }
            if (out.normal.empty() && !out.size) return fail(path, "a button needs a \"normal\" picture or a \"size\"");
            return true;
        case Type::ImageView:
            return readString(v, "picture", path, out.picture);
        case Type::LoadingBar:
            return readString(v, "picture", path, out.picture) && readNumber(v, "percent", path, out.percent, 0, 100) &&
                   readChoice<LoadingBar::Direction>(
                       v, "direction", path, {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}},
                       out.direction);
        case Type::TextAtlas: {
            std::string start = "0";
            if (!readString(v, "text", path, out.text, kText) || !readString(v, "charMap", path, out.charMap) ||
                !readInt(v, "itemWidth", path, out.itemWidth, 1, 1024) ||
                !readInt(v, "itemHeight", path, out.itemHeight, 1, 1024) || !readString(v, "startChar", path, start)) {
                return false;
            }
            if (out.charMap.empty()) return fail(path + ".charMap", "missing; expected the character-map picture");
            if (!find(v, "itemWidth")) return fail(path + ".itemWidth", "missing; expected the glyph width in pixels");
            if (!find(v, "itemHeight")) return fail(path + ".itemHeight", "missing; expected the glyph height in pixels");
            if (start.size() != 1 || start[0] < 0x20 || start[0] > 0x7e) {
                return fail(path + ".startChar", "expected one printable ASCII character");
            }
            out.startChar = start[0];
            return true;
        }
        case Type::Label:
            return readString(v, "text", path, out.text, kText) && readNumber(v, "fontSize", path, out.fontSize, 1, 200);
        }
        return true;
    }

    std::string file_;
    std::string error_;
    size_t count_ = 0;
};

} // namespace

bool LayoutParser::parse(std::string_view text, const std::string& fileName, LayoutData& out, std::string& error) {
    out = LayoutData{};
    out.fileName = fileName;
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    Reader reader(fileName);
    if (!reader.readLayout(doc.root(), out)) {
        error = reader.error();
        out = LayoutData{};
        return false;
    }
    error.clear();
    return true;
}

} // namespace engine::ui
