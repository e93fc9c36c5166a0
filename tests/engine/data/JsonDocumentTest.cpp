// The hardened JSON helper: hostile and broken input fails with a place and a reason.
#include "data/JsonDocument.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using engine::JsonDocument;

namespace {

// The text is a std::string and not a literal because DeepNesting builds 200000 characters.
// wantInError needs to be only a part of the message, so parser wording can change while the place
// stays fixed.
struct BadJson {
    const char* name;
    std::string text;
    const char* wantInError;
};

class JsonRejects : public ::testing::TestWithParam<BadJson> {};

TEST_P(JsonRejects, WithFileLineColumnAndReason) {
    JsonDocument doc;
    EXPECT_FALSE(doc.parse(GetParam().text, "t.json"));
    EXPECT_NE(doc.error().find(GetParam().wantInError), std::string::npos) << doc.error();
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(doc.error().rfind("t.json:", 0), 0u) << doc.error();
}

// Prints the name alone, which keeps the huge nested text out of the test output.
void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

// Columns count from 1, so the x in "{} x" is at 1:4. In InvalidUtf8, C3 opens a two-byte
// character and 28 cannot continue it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRejects,
    ::testing::Values(BadJson{"Truncated", "{\"a\": [1, 2", "t.json:1:"},
                      BadJson{"SecondLine", "{\n  \"a\": tru }", "t.json:2:"},
                      BadJson{"TrailingGarbage", "{} x", "t.json:1:4"},
                      BadJson{"HugeNegativeExponent", "[1.0000000000e-2147483639]", "exponent out of range"},
                      BadJson{"HugePositiveExponent", "[1e99999]", "exponent out of range"},
                      BadJson{"InvalidUtf8", "[\"\xC3\x28\"]", "t.json:1:"},
                      BadJson{"Empty", "", "t.json:1:1"},
                      BadJson{"DeepNesting", std::string(200000, '['), "t.json:1:"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JsonDocument, ParsesNumbersExactlyWithoutTheFullPrecisionPath) {
    JsonDocument doc;
    // Exponents are limited only in real numbers: the oversized one inside the string must pass,
    // and 0e99 is simply zero.
    ASSERT_TRUE(doc.parse("[0e99, 1.5, -3, \"1e999999 inside a string\"]", "n.json")) << doc.error();
    EXPECT_EQ(doc.root()[0].GetDouble(), 0.0);
    EXPECT_EQ(doc.root()[1].GetDouble(), 1.5);
    EXPECT_EQ(doc.root()[2].GetInt(), -3);
}

TEST(JsonDocument, DeepButFiniteNestingDoesNotOverflowTheStack) {
    // Every bracket is closed, so this must succeed; one level of recursion per bracket, in
    // parsing or in freeing the document, could exhaust the stack.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    JsonDocument doc;
    EXPECT_TRUE(doc.parse(deep, "deep.json")) << doc.error();
}

TEST(JsonDocument, LineColumnCountsFromOne) {
    EXPECT_EQ(JsonDocument::lineColumn("ab\ncd", 0), std::make_pair(1, 1));
    EXPECT_EQ(JsonDocument::lineColumn("ab\ncd", 4), std::make_pair(2, 2));
}

} // namespace
