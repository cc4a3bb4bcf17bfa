// Number grouping and composite placeholders under the localisation formats.
#include "localisation/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantorra::app {
namespace {

// Halves round to even, so 1234.5 gives "1,234". Rounding acts on the magnitude, taking
// -1234567.891 to "-1,234,568", and a result of zero drops its minus. NaN and infinity become
// words without grouping or decimals.
TEST(TextFormat, GroupsAndRoundsNumbers) {
    struct Case {
        double value;
        const char* n0;
        const char* n2;
    };
    const Case cases[] = {
        {0, "0", "0.00"},
        {12, "12", "12.00"},
        {1234.5, "1,234", "1,234.50"},
        {-1234567.891, "-1,234,568", "-1,234,567.89"},
        {100000, "100,000", "100,000.00"},
        {1e15, "1,000,000,000,000,000", "1,000,000,000,000,000.00"},
        {-0.001, "0", "0.00"},
        {std::nan(""), "NaN", "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatN0(c.value), c.n0) << c.value;
        EXPECT_EQ(FormatN2(c.value), c.n2) << c.value;
    }
}

// Doubled braces stand for one literal brace. A width pads on the left, a negative width on the
// right: {1,-4} turns "bc" into "bc  ". The arguments are already strings, so :N0 has no effect.
// The twenty-digit index exceeds 64 bits and must not wrap round to a valid one.
TEST(TextFormat, CompositeFormatPlaceholders) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const std::vector<std::string> args = {"a", "bc"};
    const Case cases[] = {
        {"{0}{1}", "abc"},
        {"{1}: {0}{0}", "bc: aa"},
        {"{{0}} {0}", "{0} a"},
        {"{0,4}|{1,-4}|", "   a|bc  |"},
        {"{0:N0}", "a"},
        // Malformed or missing placeholders stay visible rather than failing.
        {"{2} {x} {} {0", "{2} {x} {} {0"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"closing } alone", "closing } alone"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompositeFormat(c.format, args), c.expected) << c.format;
}

// Matches are taken from left to right without overlap, so "aaa" gives "b" and a leftover "a". An
// empty pattern returns the text unchanged.
TEST(TextFormat, ReplaceAll) {
    EXPECT_EQ(ReplaceAll("{A}-{A}", "{A}", "xy"), "xy-xy");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Replacement text holding the pattern is not replaced again.
    EXPECT_EQ(ReplaceAll("{A}", "{A}", "{A}{A}"), "{A}{A}");
}

}  // namespace
}  // namespace vantorra::app
