// Member-by-member checks of a data file already parsed by JsonDocument. Every loader reads its
// members through one of these, so each content fault gives one message "file: path: reason" with a
// JSON path such as `movements[2].keys.body[0].scale` or `root.children[3].pos[0]` (the loaders
// name the whole file "$").
//
// The typed reads of members (`object, key, base`) leave `out` alone and succeed when the member is
// absent; a required member is checked with find() first.
#pragma once

#include "base/Color4B.h"
#include "base/Vec2.h"

#include <rapidjson/document.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// How one file format words its messages; the formats grew apart and each keeps its own.
struct JsonStyle {
    /// Names that are not identifiers print as `base["name"]` (unsafe bytes as '?', cut at 48);
    /// otherwise every name prints as `base.name` (control bytes as \xNN, cut at 64).
    bool quoteNames = false;
    /// A wrong number names its range, and the value it got; 3.0 counts as a whole number.
    /// Otherwise a value of the wrong type only says so, and whole numbers are JSON integers.
    bool detailedNumbers = false;
    /// Reason given for a member that appears twice; null lets the first one count.
    const char* twice = nullptr;
    /// Notes (members whose name starts with '_') must appear once too.
    bool notesOnce = false;
};

class JsonReader {
public:
    using Value = rapidjson::Value;

    /// `file` names the file in messages; failures are written to `error`.
    JsonReader(std::string file, std::string& error, JsonStyle style = {})
        : file_(std::move(file)), error_(error), style_(style) {}

    /// Sets the error to "file: path: reason" and returns false.
    bool fail(const std::string& path, const std::string& reason);

    static const Value* find(const Value& object, const char* key);
    /// The path of member `name` of the value at `base` ("" for the whole file).
    std::string member(const std::string& base, std::string_view name) const;
    static std::string index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }
    /// Text taken from the file, made safe to print on one line.
    std::string printable(std::string_view text) const;
    /// `d` as messages print numbers ("%g").
    static std::string show(double d);

    /// Refuses members outside `allowed` (notes excepted) with `unknown` as the reason, or with the
    /// list of allowed names when `unknown` is empty, and members given twice (see JsonStyle).
    bool checkMembers(const Value& object, const std::string& path, std::span<const std::string_view> allowed,
                      const std::string& unknown = {});
    bool checkMembers(const Value& object, const std::string& path, std::initializer_list<std::string_view> allowed,
                      const std::string& unknown = {}) {
        return checkMembers(object, path, std::span(allowed.begin(), allowed.size()), unknown);
    }

    bool object(const Value& v, const std::string& path) { return v.IsObject() || fail(path, "expected an object"); }
    bool boolean(const Value& object, const char* key, const std::string& base, bool& out);
    /// A string of at most `maxLength` bytes without NUL characters.
    bool string(const Value& object, const char* key, const std::string& base, std::string& out, size_t maxLength,
                bool allowEmpty = true);
    bool integer(const Value& object, const char* key, const std::string& base, int& out, int lo, int hi);
    bool number(const Value& object, const char* key, const std::string& base, float& out, double lo, double hi);
    bool number(const Value& v, const std::string& path, float& out, double lo, double hi);
    /// Two numbers, each from `lo` to `hi`; `shape` names them in messages.
    bool pair(const Value& object, const char* key, const std::string& base, Vec2& out, double lo, double hi,
              const char* shape = "[x, y]");
    bool pair(const Value& v, const std::string& path, Vec2& out, double lo, double hi, const char* shape = "[x, y]");

    /// "#rrggbb", or "#rrggbbaa" when `alpha` is allowed (alpha 255 when not given).
    static bool parseColor(std::string_view text, bool alpha, Color4B& out);

private:
    std::string file_;
    std::string& error_;
    JsonStyle style_;
};

} // namespace engine
