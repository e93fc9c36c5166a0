/*
 * Checks values of a parsed JSON document and copies them into plain variables, turning a fault
 * into one message with its path. Reads by key look the member up with find(), name it with
 * member(), and write the result only once every check has passed. checkMembers() looks at names
 * alone and the typed reads at values alone, so a full check takes both. The style decides the
 * wording and also some of what is accepted. The error string belongs to the caller and must
 * outlive the reader.
 */
#include "data/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace engine {
namespace {

std::string_view view(const rapidjson::Value& s) {
    return {s.GetString(), s.GetStringLength()};
}

// ASCII letters, digits and '_' only, not starting with a digit. The 48-byte cap matches the cut
// in printable(), so a name shown unquoted is never shortened.
bool isIdentifier(std::string_view s) {
    if (s.empty() || s.size() > 48) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool JsonReader::fail(const std::string& path, const std::string& reason) {
    // Replaces any earlier message, so a caller should stop at the first false to keep the fault
    // that came first.
    error_ = file_ + ": " + path + ": " + reason;
    return false;
}

const JsonReader::Value* JsonReader::find(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string JsonReader::member(const std::string& base, std::string_view name) const {
    // With quoted names, "a b" below `frames` gives frames["a b"], and body gives frames.body.
    if (style_.quoteNames && !isIdentifier(name)) return base + "[\"" + printable(name) + "\"]";
    std::string shown = style_.quoteNames ? std::string(name) : printable(name);
    return base.empty() ? shown : base + "." + shown;
}

// Cuts by bytes before escaping, so the output can be longer than the limit: in the unquoted style
// each control byte grows to four characters, a newline becoming \x0a.
std::string JsonReader::printable(std::string_view text) const {
    std::string out;
    size_t limit = style_.quoteNames ? 48 : 64;
    // The unsigned type matters: bytes from 0x80 up would be negative in a signed char and pass
    // for control bytes.
    for (unsigned char c : text.substr(0, limit)) {
        if (style_.quoteNames) {
            out += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? char(c) : '?';
        } else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

std::string JsonReader::show(double d) {
    char buffer[32];
    // "%g" keeps six significant digits, so 1234567 prints as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

bool JsonReader::checkMembers(const Value& object, const std::string& path, std::span<const std::string_view> allowed,
                              const std::string& unknown) {
    // The views point into the document's own strings, so nothing is copied.
    std::set<std::string_view> seen;
    for (const auto& m : object.GetObject()) {
        std::string_view name = view(m.name);
        // A leading '_' marks a note, which is accepted under any name.
        bool note = !name.empty() && name[0] == '_';
        if (!note && std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            if (!unknown.empty()) return fail(member(path, name), unknown);
            std::string list;
            for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            return fail(member(path, name), "unknown member (expected one of: " + list + ")");
        }
        // The insert comes last on purpose: names are recorded only when the style forbids
        // repeats, and notes only when it covers them too.
        if (style_.twice && (!note || style_.notesOnce) && !seen.insert(name).second)
            return fail(member(path, name), style_.twice);
    }
    return true;
}

bool JsonReader::boolean(const Value& object, const char* key, const std::string& base, bool& out) {
    const Value* v = find(object, key);
    if (!v) return true;
    if (!v->IsBool()) return fail(member(base, key), "expected true or false");
    out = v->GetBool();
    return true;
}

bool JsonReader::string(const Value& object, const char* key, const std::string& base, std::string& out, size_t maxLength,
                        bool allowEmpty) {
    const Value* v = find(object, key);
    if (!v) return true;
    if (!v->IsString()) return fail(member(base, key), "expected a string");
    std::string_view s = view(*v);
    if (s.empty() && !allowEmpty) return fail(member(base, key), "must not be empty");
    if (s.size() > maxLength) return fail(member(base, key), "longer than " + std::to_string(maxLength) + " bytes");
    if (s.find('\0') != std::string_view::npos) return fail(member(base, key), "contains a NUL character");
    out.assign(s);
    return true;
}

bool JsonReader::integer(const Value& object, const char* key, const std::string& base, int& out, int lo, int hi) {
    const Value* v = find(object, key);
    if (!v) return true;
    // Here the JSON type decides: 3 is accepted, while 3.0 is stored as a double and refused even
    // though its value is whole.
    if (!style_.detailedNumbers) {
        if (!v->IsInt()) return fail(member(base, key), "expected a whole number");
        int n = v->GetInt();
        if (n < lo || n > hi) {
            return fail(member(base, key),
                        "expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + std::to_string(n));
        }
        out = n;
        return true;
    }
    std::string want = "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v->IsNumber()) return fail(member(base, key), want);
    double d = v->GetDouble();
    // Here the value decides: 3.0 equals its floor and passes, 3.5 does not. The bounds are ints,
    // so a value that gets through fits the cast below.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return fail(member(base, key), want + ", got " + show(d));
    out = static_cast<int>(d);
    return true;
}

bool JsonReader::number(const Value& object, const char* key, const std::string& base, float& out, double lo, double hi) {
    const Value* v = find(object, key);
    return !v || number(*v, member(base, key), out, lo, hi);
}

bool JsonReader::number(const Value& v, const std::string& path, float& out, double lo, double hi) {
    std::string range = "expected a number from " + show(lo) + " to " + show(hi);
    if (!v.IsNumber()) return fail(path, style_.detailedNumbers ? range : "expected a number");
    double d = v.GetDouble();
    // Compared as a double, before narrowing to float could round the value. The finite test comes
    // first because a NaN would slip through both comparisons.
    if (!std::isfinite(d) || d < lo || d > hi) return fail(path, style_.detailedNumbers ? range + ", got " + show(d) : range);
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::pair(const Value& object, const char* key, const std::string& base, Vec2& out, double lo, double hi,
                      const char* shape) {
    const Value* v = find(object, key);
    return !v || pair(*v, member(base, key), out, lo, hi, shape);
}

bool JsonReader::pair(const Value& v, const std::string& path, Vec2& out, double lo, double hi, const char* shape) {
    if (!v.IsArray() || v.Size() != 2) {
        std::string want = std::string("expected ") + shape;
        return fail(path, style_.detailedNumbers ? want + ": two numbers from " + show(lo) + " to " + show(hi) : want);
    }
    // Filled first and copied at the end, so a bad second number does not leave `out` half
    // changed.
    Vec2 p;
    if (!number(v[0], index(path, 0), p.x, lo, hi) || !number(v[1], index(path, 1), p.y, lo, hi)) return false;
    out = p;
    return true;
}

// Gives no message of its own and leaves `out` alone on failure; the caller words the error.
bool JsonReader::parseColor(std::string_view s, bool alpha, Color4B& out) {
    if (!(s.size() == 7 || (alpha && s.size() == 9)) || s[0] != '#') return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    // The accepted lengths are odd, so each step has two digits to read. For "#ff8000", i is 1, 3
    // and 5, filling channels 0 to 2 with 255, 128 and 0, and alpha stays 255.
    for (size_t i = 1; i < s.size(); i += 2) {
        int high = hexDigit(s[i]), low = hexDigit(s[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i / 2] = uint8_t(high * 16 + low);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace engine
