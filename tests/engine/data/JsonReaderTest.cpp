// The member checks every loader shares: the JSON path and reason of each message, in both
// wordings the formats use, unknown and repeated members, and ranges.
#include "data/JsonReader.h"
#include "data/JsonDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Color4B;
using engine::JsonDocument;
using engine::JsonReader;
using engine::JsonStyle;
using engine::Vec2;

namespace {

// The armature files' wording, and the layout files'.
constexpr JsonStyle kQuoted{.quoteNames = true, .detailedNumbers = true, .twice = "given twice"};
// Leaves out quoteNames and detailedNumbers, which gives the terse messages below. With notesOnce,
// members starting with an underscore may not repeat either; kQuoted lets them.
constexpr JsonStyle kDotted{.twice = "appears twice", .notesOnce = true};

// The read callback gets a fresh reader and the parsed root, and returns whether the read
// succeeded. Some callbacks also check the value they read, so a wrong value fails the case as
// well.
struct Case {
    const char* what;
    JsonStyle style;
    const char* json;
    std::function<bool(JsonReader&, const JsonReader::Value&)> read;
    const char* error; // the whole message, "" when the read succeeds
};

TEST(JsonReader, EachFaultGivesTheFileThePathAndTheReason) {
    // A path is the place passed in, a dot and the member's name, or the name alone when the place
    // is empty; pairs add the index of the bad element.
    const std::vector<Case> cases = {
        // Paths.
        {"root", kQuoted, "[]", [](auto& r, auto& v) { return r.object(v, "$"); }, "f.json: $: expected an object"},
        {"nested member", kDotted, R"({"pos": [0, "x"]})",
         [](auto& r, auto& v) {
             Vec2 p;
             // The 0 at index 0 is fine, so the error must point at [1], the string.
             return r.pair(v, "pos", "root.children[3]", p, -1, 1);
         },
         "f.json: root.children[3].pos[1]: expected a number"},
        {"top-level member", kQuoted, R"({"z": 1.5})",
         [](auto& r, auto& v) {
             int z;
             return r.integer(v, "z", "", z, 0, 9);
         },
         "f.json: z: expected a whole number from 0 to 9, got 1.5"},
        // Unknown and repeated members.
        {"unknown, allowed listed", kQuoted, R"({"name": "a", "rotaton": 5})",
         [](auto& r, auto& v) {
             // The misspelt member is the one reported, with the allowed names listed in the order
             // given here. A caller that passes its own reason gets that text in place of the
             // list.
             return r.checkMembers(v, "bones[1]", {"name", "rotation"});
         },
         "f.json: bones[1].rotaton: unknown member (expected one of: name, rotation)"},
        {"unknown, own reason", kDotted, R"({"a\u0001b": 1})",
         [](auto& r, auto& v) { return r.checkMembers(v, "root", {"name"}, "unknown member for a Panel"); },
         "f.json: root.a\\x01b: unknown member for a Panel"},
        {"unknown name quoted", kQuoted, R"({"\u0001evil": 1})",
         [](auto& r, auto& v) { return r.checkMembers(v, "keys", {"a"}); },
         "f.json: keys[\"?evil\"]: unknown member (expected one of: a)"},
        {"given twice", kQuoted, R"({"size": 1, "size": 2})", [](auto& r, auto& v) { return r.checkMembers(v, "", {"size"}); },
         "f.json: size: given twice"},
        {"notes may repeat", kQuoted, R"({"_n": 1, "_n": 2, "size": 1})",
         [](auto& r, auto& v) { return r.checkMembers(v, "", {"size"}); }, ""},
        {"notes once too", kDotted, R"({"_n": 1, "_n": 2})", [](auto& r, auto& v) { return r.checkMembers(v, "root", {"size"}); },
         "f.json: root._n: appears twice"},
        {"first one counts", JsonStyle{}, R"({"life": 1, "life": "x"})",
         [](auto& r, auto& v) {
             // The default style sets no text for repeats, so they are let through. number() must
             // then take the first life: reading the second, "x", would fail on its type.
             float f;
             return r.checkMembers(v, "", {"life"}) && r.number(v, "life", "", f, 0, 9);
         },
         ""},
        // Types and ranges, in both wordings.
        {"number type, detailed", kQuoted, R"({"r": "1"})",
         [](auto& r, auto& v) {
             float f;
             return r.number(v, "r", "", f, -1, 1);
         },
         "f.json: r: expected a number from -1 to 1"},
        {"number range, detailed", kQuoted, R"({"r": 1e300})",
         [](auto& r, auto& v) {
             float f;
             // The limits and the value are printed in short form, so 1e6 shows as 1e+06. The
             // value is compared and reported at its full size, though the target is a float that
             // could not hold 1e300.
             return r.number(v, "r", "", f, -1e6, 1e6);
         },
         "f.json: r: expected a number from -1e+06 to 1e+06, got 1e+300"},
        {"number range, terse", kDotted, R"({"r": 2})",
         [](auto& r, auto& v) {
             float f;
             return r.number(v, "r", "", f, 0, 1);
         },
         "f.json: r: expected a number from 0 to 1"},
        {"integer range, terse", kDotted, R"({"o": 300})",
         [](auto& r, auto& v) {
             int i;
             // Even the terse wording names the offending value for whole numbers, which it does
             // not do for plain ones.
             return r.integer(v, "o", "w", i, 0, 255);
         },
         "f.json: w.o: expected 0 to 255, got 300"},
        {"3.0 is whole, detailed", kQuoted, R"({"o": 3.0})",
         [](auto& r, auto& v) {
             int i = 0;
             // The detailed style goes by value, so 3.0 counts as the whole number 3. The next
             // case refuses the same text in the terse style, which goes by how the number is
             // written.
             return r.integer(v, "o", "", i, 0, 9) && i == 3;
         },
         ""},
        {"3.0 is not an integer, terse", kDotted, R"({"o": 3.0})",
         [](auto& r, auto& v) {
             int i;
             return r.integer(v, "o", "", i, 0, 9);
         },
         "f.json: o: expected a whole number"},
        {"pair shape, detailed", kQuoted, R"({"size": [1]})",
         [](auto& r, auto& v) {
             Vec2 p;
             // The last argument describes the expected shape and opens the message when the array
             // doesn't hold two numbers.
             return r.pair(v, "size", "", p, 0, 4096, "[width, height]");
         },
         "f.json: size: expected [width, height]: two numbers from 0 to 4096"},
        {"string limits", kQuoted, R"({"s": "abcd"})",
         [](auto& r, auto& v) {
             std::string s;
             // The limit is inclusive and counts bytes: 3 are allowed and "abcd" has 4.
             return r.string(v, "s", "b", s, 3);
         },
         "f.json: b.s: longer than 3 bytes"},
        {"string NUL", kDotted, R"({"s": "a\u0000b"})",
         [](auto& r, auto& v) {
             std::string s;
             // The JSON escape decodes to a real NUL, which would cut the string short wherever it
             // is used as a C string.
             return r.string(v, "s", "", s, 9);
         },
         "f.json: s: contains a NUL character"},
        {"string empty", kQuoted, R"({"s": ""})",
         [](auto& r, auto& v) {
             std::string s;
             // The final false forbids the empty string.
             return r.string(v, "s", "", s, 9, false);
         },
         "f.json: s: must not be empty"},
        {"boolean", kDotted, R"({"b": 1})",
         [](auto& r, auto& v) {
             bool b;
             return r.boolean(v, "b", "", b);
         },
         "f.json: b: expected true or false"},
        {"absent member leaves out alone", kDotted, "{}",
         [](auto& r, auto& v) {
             float f = 7;
             // An absent member is a success and leaves the target alone, so callers set their
             // default first. That default isn't range-checked: 7 stays although the range is 0 to
             // 1.
             return r.number(v, "x", "", f, 0, 1) && f == 7;
         },
         ""},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, since all cases share one test.
        SCOPED_TRACE(c.what);
        JsonDocument doc;
        // The JSON itself must be valid in every case, as only the reader is under test. A failure
        // here ends the whole test, because root() would have nothing to read.
        ASSERT_TRUE(doc.parse(c.json, "f.json")) << doc.error();
        std::string error;
        JsonReader reader("f.json", error, c.style);
        // Success and an empty message must go together: a read that fails silently, or succeeds
        // but leaves an error, is caught here or on the next line.
        EXPECT_EQ(c.read(reader, doc.root()), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonReader, LongNamesAreCutInPaths) {
    std::string error;
    std::string name(100, 'n');
    // Names come from the data and may be any length, so paths keep the first 64 bytes, or 48 in
    // the quoted form, and mark the cut with dots.
    EXPECT_EQ(JsonReader("f", error, kDotted).member("frames", name), "frames." + std::string(64, 'n') + "...");
    EXPECT_EQ(JsonReader("f", error, kQuoted).member("pictures", name), "pictures[\"" + std::string(48, 'n') + "...\"]");
    // Quoting keeps the dot in a.png from looking like a step in the path; the dotted style
    // accepts that ambiguity.
    EXPECT_EQ(JsonReader("f", error, kQuoted).member("pictures", "a.png"), "pictures[\"a.png\"]");
    EXPECT_EQ(JsonReader("f", error, kDotted).member("pictures", "a.png"), "pictures.a.png");
}

TEST(JsonReader, ColoursAreSixOrEightHexDigits) {
    // alpha says whether eight digits are allowed, ok whether parsing should succeed. Six digits
    // give an opaque colour with alpha 255; in #FF800040 the last pair, 40 hex, is alpha 64. The
    // hash is required and either letter case will do.
    struct Colour {
        const char* text;
        bool alpha, ok;
        Color4B want;
    };
    for (const Colour& c :
         {Colour{"#ff8000", false, true, {255, 128, 0, 255}}, Colour{"#FF800040", true, true, {255, 128, 0, 64}},
          Colour{"#ff800040", false, false, {}}, Colour{"#ff80zz", true, false, {}}, Colour{"ff8000", true, false, {}},
          Colour{"#ff80", true, false, {}}, Colour{"", true, false, {}}}) {
        Color4B got;
        EXPECT_EQ(JsonReader::parseColor(c.text, c.alpha, got), c.ok) << c.text;
        // The result is compared only after a success; what a failed parse leaves in got is not
        // part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.text;
        }
    }
}

} // namespace
