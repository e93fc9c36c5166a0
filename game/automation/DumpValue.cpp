// DumpValue: building, path look-up, JSON writing through RapidJSON's writer.
#include "automation/DumpValue.h"

#include "base/FloatChars.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <charconv>
#include <cmath>

namespace {

// Walks the tree depth first and calls itself for nested values, so the stack grows with the
// tree's depth. Strings and keys are passed with their length, so a zero byte inside one does not
// cut it short.
template <class Writer> void write(Writer& out, const DumpValue& v) {
    switch (v.type()) {
    case DumpValue::Type::Null:
        out.Null();
        break;
    case DumpValue::Type::Bool:
        out.Bool(v.asBool());
        break;
    case DumpValue::Type::Int:
        out.Int64(v.asInt());
        break;
    case DumpValue::Type::Real:
        out.Double(v.asNumber());
        break;
    case DumpValue::Type::String:
        out.String(v.asString().data(), rapidjson::SizeType(v.asString().size()));
        break;
    case DumpValue::Type::Array:
        out.StartArray();
        for (size_t i = 0; i < v.size(); ++i) write(out, v.at(i));
        out.EndArray();
        break;
    case DumpValue::Type::Object:
        out.StartObject();
        for (size_t i = 0; i < v.size(); ++i) {
            out.Key(v.keyAt(i).data(), rapidjson::SizeType(v.keyAt(i).size()));
            write(out, v.at(i));
        }
        out.EndObject();
        break;
    }
}

// Nine digits at most keep the value within size_t even where that has 32 bits. The whole text
// must be digits: "12a" and "-1" are no index.
bool parseIndex(std::string_view text, size_t& out) {
    if (text.empty() || text.size() > 9) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

DumpValue DumpValue::boolean(bool value) {
    DumpValue v;
    v.type_ = Type::Bool;
    v.bool_ = value;
    return v;
}

DumpValue DumpValue::integer(long long value) {
    DumpValue v;
    v.type_ = Type::Int;
    v.int_ = value;
    return v;
}

DumpValue DumpValue::real(double value) {
    DumpValue v;
    // `v` is still null at this point, so returning it early is what turns NaN and infinity into
    // null.
    if (!std::isfinite(value)) return v;
    v.type_ = Type::Real;
    v.real_ = value;
    return v;
}

DumpValue DumpValue::string(std::string value) {
    DumpValue v;
    v.type_ = Type::String;
    v.string_ = std::move(value);
    return v;
}

DumpValue DumpValue::array() {
    DumpValue v;
    v.type_ = Type::Array;
    return v;
}

DumpValue DumpValue::object() {
    DumpValue v;
    v.type_ = Type::Object;
    return v;
}

// Searches the keys one by one, which keeps members in the order they were added. The reference
// returned points into items_, so a later set or push on the same object may leave it dangling.
DumpValue& DumpValue::set(const std::string& key, DumpValue value) {
    for (size_t i = 0; i < keys_.size(); ++i) {
        // The new value takes the old one's place, so the key's position in the output does not
        // change.
        if (keys_[i] == key) return items_[i] = std::move(value);
    }
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return items_.back();
}

// Touches items_ only; keys_ stays empty for an array. The returned reference lasts until the next
// push that makes the vector grow.
DumpValue& DumpValue::push(DumpValue value) {
    items_.push_back(std::move(value));
    return items_.back();
}

const DumpValue* DumpValue::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    // keys_ and items_ run in parallel: the key at index i names the item at index i, which set
    // keeps true by adding to both.
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return &items_[i];
    }
    return nullptr;
}

// Goes down one part per round. `walked` is the path already resolved and `here` the path
// including the current part, both kept for the messages. The pointer returned leads into this
// tree or to `scratch`, so both must outlive its use.
const DumpValue* DumpValue::path(std::string_view dotted, DumpValue& scratch, std::string& error) const {
    const DumpValue* at = this;
    std::string walked;
    size_t start = 0;
    while (true) {
        size_t dot = dotted.find('.', start);
        std::string_view part = dotted.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::string here = walked.empty() ? std::string(part) : walked + "." + std::string(part);
        const DumpValue* next = nullptr;
        if (at->type_ == Type::Object) {
            next = at->find(part);
        } else if (at->type_ == Type::Array) {
            size_t index = 0;
            // Only arrays get this meaning; in an object "length" is looked up as an ordinary key.
            if (part == "length") {
                scratch = integer(static_cast<long long>(at->size()));
                next = &scratch;
            } else if (parseIndex(part, index) && index < at->size()) {
                next = &at->items_[index];
            } else if (parseIndex(part, index)) {
                // A well-formed index past the end gets its own message with the count: "list.5"
                // on three items gives "list.5 does not exist (list has 3 items)".
                error = here + " does not exist (" + (walked.empty() ? std::string("the dump") : walked) + " has " +
                        std::to_string(at->size()) + " items)";
                return nullptr;
            }
        }
        // Also reached when the path goes on below a plain value, as neither branch above sets
        // `next` then: "a.b" where a is 1.5 gives "a.b does not exist (a is 1.5)".
        if (!next) {
            std::string what = walked.empty() ? std::string("the dump") : walked;
            if (at->type_ == Type::Object || at->type_ == Type::Array) {
                error = here + " does not exist";
                if (at->type_ == Type::Array) error += " (" + what + " is an array: use an index or length)";
            } else {
                error = here + " does not exist (" + what + " is " + at->describe() + ")";
            }
            return nullptr;
        }
        at = next;
        walked = here;
        if (dot == std::string_view::npos) return at;
        start = dot + 1;
    }
}

std::string DumpValue::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
    out.SetIndent(' ', 2);
    write(out, *this);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string DumpValue::describe() const {
    switch (type_) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return bool_ ? "true" : "false";
    case Type::Int:
        return std::to_string(int_);
    case Type::Real: {
        char text[64];
        // The text gets no terminator; result.ptr marks where it ends.
        auto result = engine::toChars(text, text + sizeof text, real_);
        return std::string(text, result.ptr);
    }
    case Type::String:
        return "\"" + string_ + "\"";
    case Type::Array:
        return "an array of " + std::to_string(items_.size());
    case Type::Object:
        return "an object";
    }
    return "";
}
