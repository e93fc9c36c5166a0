// DumpCheck: reading the operator and the wanted value, and comparing by the type found.
#include "automation/DumpCheck.h"

#include "base/FloatChars.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// Read both ways: make turns the text into an Op, opText turns an Op back into text. Each Op needs
// its entry here, and the array's size has to follow the number of entries.
constexpr std::array<std::pair<const char*, DumpCheck::Op>, 6> kOps{{
    {"==", DumpCheck::Op::Equal},
    {"!=", DumpCheck::Op::NotEqual},
    {"<", DumpCheck::Op::Less},
    {"<=", DumpCheck::Op::LessEqual},
    {">", DumpCheck::Op::Greater},
    {">=", DumpCheck::Op::GreaterEqual},
}};

// Reads a finite number that takes up the whole text, after an optional +. "+5" gives 5, while
// "12px" stops before the end and gives nothing, as do "" and "inf".
std::optional<double> number(std::string_view text) {
    double out = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = engine::fromChars(begin, end, out);
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(out)) return std::nullopt;
    return out;
}

// Accepts parts of letters, digits, _ and - joined by single dots, 512 bytes at most. This checks
// the shape only; whether the path exists is known when a dump is there to evaluate.
bool validPath(std::string_view path) {
    if (path.empty() || path.size() > 512) return false;
    size_t start = 0;
    // The <= is what catches a trailing dot: for "a." the second round starts at 2, the size,
    // finds an empty part and refuses it.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        size_t end = dot == std::string_view::npos ? path.size() : dot;
        if (end == start) return false;
        for (size_t n = start; n < end; ++n) {
            unsigned char c = static_cast<unsigned char>(path[n]);
            if (!std::isalnum(c) && c != '_' && c != '-') return false;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

bool ordering(DumpCheck::Op op) {
    return op != DumpCheck::Op::Equal && op != DumpCheck::Op::NotEqual;
}

bool compare(double a, DumpCheck::Op op, double b) {
    switch (op) {
    case DumpCheck::Op::Equal:
        return a == b;
    case DumpCheck::Op::NotEqual:
        return a != b;
    case DumpCheck::Op::Less:
        return a < b;
    case DumpCheck::Op::LessEqual:
        return a <= b;
    case DumpCheck::Op::Greater:
        return a > b;
    case DumpCheck::Op::GreaterEqual:
        return a >= b;
    }
    return false;
}

} // namespace

// Keeps the wanted value both as text and, where it reads as one, as a number, because the type it
// will meet is unknown until evaluate: "1" may be compared with a number, a bool or a string.
std::optional<DumpCheck> DumpCheck::make(std::string_view path, std::string_view op, std::string_view wanted,
                                         std::string& error) {
    if (!validPath(path)) {
        error = "\"" + std::string(path) + "\" is not a dump path (dotted names and indexes, e.g. battle.mainRole.x)";
        return std::nullopt;
    }
    DumpCheck check;
    bool known = false;
    for (const auto& [text, value] : kOps) {
        if (op == text) {
            check.op_ = value;
            known = true;
        }
    }
    if (!known) {
        error = "\"" + std::string(op) + "\" is not a comparison (one of == != < <= > >=)";
        return std::nullopt;
    }
    check.path_ = path;
    check.wanted_ = wanted;
    check.wantedNumber_ = number(wanted);
    // Equality with a word is let through, since the value found may turn out to be a string.
    if (ordering(check.op_) && !check.wantedNumber_) {
        error = std::string(op) + " needs a number, not \"" + std::string(wanted) + "\"";
        return std::nullopt;
    }
    return check;
}

const char* DumpCheck::opText(Op op) {
    for (const auto& [text, value] : kOps) {
        if (value == op) return text;
    }
    return "?";
}

std::string DumpCheck::text() const {
    return path_ + " " + opText(op_) + " " + wanted_;
}

DumpCheck::Result DumpCheck::evaluate(const DumpValue& root) const {
    Result result;
    // A path ending in `length` returns a pointer to this object, so it has to live as long as
    // `value` is used.
    DumpValue scratch;
    const DumpValue* value = root.path(path_, scratch, result.reason);
    if (!value) {
        result.outcome = Outcome::NoSuchPath;
        return result;
    }
    result.got = value->describe();
    // Keeps the `got` already filled in, so a type mistake still reports what was found.
    auto wrong = [&](std::string why) {
        result.outcome = Outcome::WrongType;
        result.reason = std::move(why);
        return result;
    };
    bool held = false;
    switch (value->type()) {
    case DumpValue::Type::Int:
    case DumpValue::Type::Real:
        if (!wantedNumber_) return wrong(path_ + " is a number (" + result.got + "), \"" + wanted_ + "\" is not");
        // Equality is exact, with no tolerance: a value that began as the float 0.1 does not equal
        // the wanted 0.1, which is read as a double.
        held = compare(value->asNumber(), op_, *wantedNumber_);
        break;
    case DumpValue::Type::Bool: {
        bool want = false;
        if (wanted_ == "true" || wanted_ == "1")
            want = true;
        else if (wanted_ == "false" || wanted_ == "0")
            want = false;
        else
            return wrong(path_ + " is a bool (" + result.got + "), \"" + wanted_ + "\" is not");
        if (ordering(op_)) return wrong(path_ + " is a bool; " + opText(op_) + " needs numbers");
        // The inner test says whether the values match, the outer one turns that round for !=.
        // With true found and "false" wanted, != gives false == false, so the check holds. The
        // string and null cases work the same way.
        held = (value->asBool() == want) == (op_ == Op::Equal);
        break;
    }
    case DumpValue::Type::String:
        if (ordering(op_)) return wrong(path_ + " is a string (" + result.got + "); " + opText(op_) + " needs numbers");
        held = (value->asString() == wanted_) == (op_ == Op::Equal);
        break;
    case DumpValue::Type::Null:
        if (ordering(op_)) return wrong(path_ + " is null; " + opText(op_) + " needs numbers");
        // Null matches only the word null, so `!= 5` holds against a null value.
        held = (wanted_ == "null") == (op_ == Op::Equal);
        break;
    case DumpValue::Type::Array:
    case DumpValue::Type::Object:
        return wrong(path_ + " is " + result.got + ", not a value (use a field, an index or length)");
    }
    result.outcome = held ? Outcome::Held : Outcome::NotHeld;
    return result;
}
