// The browser build's stand-ins for the floating-point std::to_chars / std::from_chars read and
// write as the standard ones do here: the same values, the same refusals.
#include "base/FloatChars.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::floatchars;

namespace {

// The reference text: called with no format or precision, the standard function picks the shortest
// form that reads back to the same value.
template <class T> std::string standard(T v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

template <class T> std::string standIn(T v) {
    char text[64];
    auto result = toCharsByPrintf(text, text + sizeof text, v);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

TEST(FloatCharsTest, WritingGivesTheShortestTextThatReadsBackTheSame) {
    // The values mix exact ones, thirds that need every digit, both exponent signs and 5e-324, the
    // smallest positive double.
    for (double v : {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 123456.789, 1e-7, 6.02214076e23, 300.0, 240.13333333333333, 1e22, 5e-324})
        EXPECT_EQ(standIn(v), standard(v));
    for (float v : {0.1f, 250.0f, -130.5f, 1.0f / 3.0f, 3.4e38f, 1e-5f}) EXPECT_EQ(standIn(v), standard(v));
    // "123.5" needs five characters, so two bytes must give an error and not a cut-off number.
    char small[2];
    EXPECT_EQ(toCharsByPrintf(small, small + sizeof small, 123.5).ec, std::errc::value_too_large);
}

TEST(FloatCharsTest, ReadingAcceptsAndRefusesWhatTheStandardDoes) {
    struct Case {
        const char* text;
        bool ok;
        size_t used; // characters read when ok
    };
    // strtod alone would skip the space, take the plus sign and read hex. Here the first two are
    // refused, and "0x10" stops after its "0" (one character used), "-0x1p3" after "-0" (two).
    for (const Case& c : {Case{"1.5", true, 3}, Case{"-0.25", true, 5}, Case{"2e3", true, 3}, Case{"7.5px", true, 3},
                          Case{"", false, 0}, Case{" 1", false, 0}, Case{"+1", false, 0}, Case{"0x10", true, 1},
                          Case{"-0x1p3", true, 2}, Case{"abc", false, 0}, Case{"1e999", false, 0}}) {
        std::string text = c.text;
        double mine = -1, theirs = -1;
        auto a = fromCharsByStrtod(text.data(), text.data() + text.size(), mine);
        auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(a.ec == std::errc(), c.ok) << text;
        EXPECT_EQ(b.ec == std::errc(), c.ok) << text << " (the standard's)";
        if (c.ok) {
            EXPECT_EQ(mine, theirs) << text;
            EXPECT_EQ(size_t(a.ptr - text.data()), c.used) << text;
        }
    }
    float f = 0;
    std::string text = "0.1";
    EXPECT_EQ(fromCharsByStrtod(text.data(), text.data() + text.size(), f).ec, std::errc());
    EXPECT_EQ(f, 0.1f);
}

} // namespace
