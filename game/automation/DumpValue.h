// A small ordered JSON-like tree: what a state dump holds, what `expect` reads by dotted paths
// ("battle.lists.enemyList.length", "tree.children.0.class") and what `dump` writes as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DumpValue {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Object };

    /// Null.
    DumpValue() = default;
    static DumpValue boolean(bool value);
    static DumpValue integer(long long value);
    /// A non-finite number becomes null (JSON has no NaN).
    static DumpValue real(double value);
    static DumpValue string(std::string value);
    static DumpValue array();
    static DumpValue object();

    Type type() const { return type_; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
    bool asBool() const { return bool_; }
    long long asInt() const { return int_; }
    /// Ints and reals as a double.
    double asNumber() const { return type_ == Type::Int ? double(int_) : real_; }
    const std::string& asString() const { return string_; }

    /// Object: adds `key` at the end (replaces the value of an existing key). Returns the stored value.
    DumpValue& set(const std::string& key, DumpValue value);
    /// Array: appends. Returns the stored value.
    DumpValue& push(DumpValue value);

    /// Items of an array, members of an object.
    size_t size() const { return items_.size(); }
    const DumpValue& at(size_t index) const { return items_[index]; }
    const std::string& keyAt(size_t index) const { return keys_[index]; }
    /// The member `key` of an object, or null.
    const DumpValue* find(std::string_view key) const;

    /// Follows a dotted path: object keys, array indexes, and `length` of an array. Null with
    /// `error` naming the part that does not exist. A `length` is returned through `scratch`.
    const DumpValue* path(std::string_view dotted, DumpValue& scratch, std::string& error) const;

    /// Indented JSON.
    std::string toJson() const;
    /// Short text for messages: 42, 1.5, "text", true, null, an array of 3, an object.
    std::string describe() const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    long long int_ = 0;
    double real_ = 0;
    std::string string_;
    std::vector<std::string> keys_;
    std::vector<DumpValue> items_;
};
