// One comparison of a state-dump value with a wanted value: what `expect` and `wait-until` test.
//
// Numbers compare as numbers (any operator); bools, strings and null with == and != only. A
// wanted value that cannot be read as the type found (a word against a number), an ordering
// operator on a non-number, or a path to an object or array is a mistake in the script, reported
// apart from a comparison that simply does not hold.
#pragma once

#include "automation/DumpValue.h"

#include <optional>
#include <string>
#include <string_view>

class DumpCheck {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    enum class Outcome { Held, NotHeld, NoSuchPath, WrongType };

    struct Result {
        Outcome outcome = Outcome::Held;
        /// The value found, as text ("240", "\"FirstScene\""); empty when the path does not exist.
        std::string got;
        /// Why, for NoSuchPath and WrongType.
        std::string reason;
    };

    /// Checks the path's shape, the operator and (for ordering operators) that `wanted` is a
    /// number; nullopt with `error` otherwise.
    static std::optional<DumpCheck> make(std::string_view path, std::string_view op, std::string_view wanted, std::string& error);
    static const char* opText(Op op);

    /// Compares the value at the path in `root`.
    Result evaluate(const DumpValue& root) const;
    /// "PATH OP WANTED".
    std::string text() const;

    const std::string& path() const { return path_; }
    Op op() const { return op_; }
    const std::string& wanted() const { return wanted_; }

private:
    std::string path_;
    Op op_ = Op::Equal;
    std::string wanted_;
    std::optional<double> wantedNumber_;
};
