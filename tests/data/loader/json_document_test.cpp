// The content files' own parser against nlohmann's: for every text, both take it or both refuse
// it, and what they take reads the same (kinds, numbers, texts, members in key order, the last of
// repeated keys). Then the parts of the interface the readers lean on.
#include "data/loader/JsonDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vantorra::data::loader {
namespace {

// Two parsers run side by side and their trees are walked in step: the kind nlohmann's value
// reports picks the checks, and lists and objects recurse with a growing path. The first test
// feeds a table of texts to both parsers and sends the accepted ones through that walk. The other
// tests use JsonDocument alone, for depth and reuse and then for lookups, conversions and answers
// to questions of the wrong kind. A failed ASSERT in the walk leaves only the current call, so
// sibling values and later texts are still compared.
void ExpectSame(const JsonValue& ours, const nlohmann::json& theirs, const std::string& path) {
    // Nested calls stack their traces, so a failure shows the way down, such as "/a/1/c" for the
    // "x" in {"b": 1, "a": [2, {"d": null, "c": "x"}], "": {}}.
    SCOPED_TRACE(path);
    switch (theirs.type()) {
        case nlohmann::json::value_t::null:
            EXPECT_TRUE(ours.is_null());
            return;
        case nlohmann::json::value_t::boolean:
            ASSERT_TRUE(ours.is_boolean());
            EXPECT_EQ(ours.get<bool>(), theirs.get<bool>());
            return;
        case nlohmann::json::value_t::number_unsigned:
            ASSERT_TRUE(ours.is_number_unsigned());
            EXPECT_EQ(ours.get<uint64_t>(), theirs.get<uint64_t>());
            return;
        case nlohmann::json::value_t::number_integer:
            // In nlohmann's interface is_number_integer is also true for unsigned values, so the
            // second half is what tells a signed one apart. "-0" lands here as a signed 0.
            ASSERT_TRUE(ours.is_number_integer() && !ours.is_number_unsigned());
            EXPECT_EQ(ours.get<int64_t>(), theirs.get<int64_t>());
            return;
        case nlohmann::json::value_t::number_float:
            ASSERT_TRUE(ours.is_number_float());
            // Compared without tolerance: both parsers must round the decimal to the same double.
            EXPECT_EQ(ours.get<double>(), theirs.get<double>());
            return;
        case nlohmann::json::value_t::string:
            ASSERT_TRUE(ours.is_string());
            EXPECT_EQ(ours.Text(), theirs.get<std::string>());
            return;
        case nlohmann::json::value_t::array:
            ASSERT_TRUE(ours.is_array());
            // Must stop here on a mismatch, because the loop indexes both lists by the same i.
            ASSERT_EQ(ours.size(), theirs.size());
            for (size_t i = 0; i < theirs.size(); ++i) {
                ExpectSame(ours[i], theirs[i], path + "/" + std::to_string(i));
            }
            return;
        case nlohmann::json::value_t::object: {
            ASSERT_TRUE(ours.is_object());
            ASSERT_EQ(ours.size(), theirs.size());
            size_t i = 0;
            // nlohmann's default object is a sorted map, so Members() has to be sorted and free of
            // repeats to line up by index. {"k": 1, "k": 2, "a": 0, "k": 3} gives two members, a =
            // 0 and then k = 3.
            for (const auto& [key, value] : theirs.items()) {
                EXPECT_EQ(ours.Members()[i].key.Text(), key);
                ExpectSame(ours.Members()[i].value, value, path + "/" + key);
                ++i;
            }
            return;
        }
        default:
            FAIL() << "unexpected kind";
    }
}

TEST(JsonDocument, TakesAndRefusesWhatNlohmannDoesAndReadsTheSame) {
    // clang-format off
    const std::vector<std::string> texts = {
        // Literals, space and the byte order mark.
        "null", "true", "false", " \t\r\n[ ] ", "\xEF\xBB\xBF{}", "\xEF\xBB{}", "", "   ", "nul",
        "truex", "[true] x", "{} {}",
        // Numbers: unsigned without a sign, signed with one, decimals beyond 64 bits.
        "0", "-0", "12", "-12", "1.5", "-0.0", "1e5", "1E+2", "2.5e-3", "1e-400", "1e400",
        "-1e400", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "123456789012345678901234567890", "01", "1.", ".5", "-", "+1",
        "1e", "1e+", "0x10", "NaN", "Infinity", "[1,]", "[,1]",
        // Texts: escapes, code points, surrogate pairs, raw control characters, broken UTF-8.
        R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\u4e2d\uD83D\uDE00")", R"("\u0000")",
        R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")", R"("\uD83D\u0041")", R"("\u12")",
        R"("\x")", "\"tab\there\"", "\"line\nbreak\"", "\"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\"",
        "\"\xC0\x80\"", "\"\xC3\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE0\x80\xAF\"",
        "\"\xFF\"", "\"open", "\"\\",
        // Objects and lists: keys in any order, repeated keys, nesting, the broken forms.
        R"({"b": 1, "a": [2, {"d": null, "c": "x"}], "": {}})", R"({"k": 1, "k": 2, "a": 0, "k": 3})",
        R"([[], {}, [[[]]], {"x": {"y": {"z": []}}}])", R"({"a" 1})", R"({"a": 1,})", R"({a: 1})",
        R"({"a": 1 "b": 2})", R"({"a":)", R"([1 2])", "[", "{", "]", "{\"k\": [1, 2}", "[1, 2]]",
        R"({"x": 1} // no comments)", R"([1, /* no */ 2])",
    };
    // clang-format on
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json theirs;
        bool theyTake = true;
        // The base exception type is caught because refusals come in several kinds: "1e400" throws
        // out_of_range, not parse_error. "1e-400" is taken and reads as zero.
        try {
            theirs = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            theyTake = false;
        }
        JsonDocument document;
        // A disagreement ends the whole test, since there would be no pair of trees to compare.
        ASSERT_EQ(document.Parse(text), theyTake);
        if (theyTake) {
            ExpectSame(document.Root(), theirs, "");
        } else {
            // The root must be null even when the fault comes late, as in "[1, 2]]", where a whole
            // list precedes the stray bracket.
            EXPECT_TRUE(document.Root().is_null());
        }
    }
}

TEST(JsonDocument, NestsAsDeepAsTheTextGoesAndParsesAgainAfterARefusal) {
    const size_t depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    JsonDocument document;
    ASSERT_TRUE(document.Parse(deep));
    const JsonValue* at = &document.Root();
    // Counting starts at the root list and stops at the innermost, empty one: "[[]]" would give 2.
    // A loop is used because recursing 200000 levels could exhaust the test's own stack.
    size_t levels = 1;
    while (!at->empty()) {
        at = &(*at)[0];
        ++levels;
    }
    EXPECT_EQ(levels, depth);

    // The same document is kept on purpose: lists left open by this refusal must not leak into the
    // next parse.
    ASSERT_FALSE(document.Parse(std::string(depth, '[')));
    ASSERT_TRUE(document.Parse(R"({"id": "x"})"));
    EXPECT_EQ(document.Root().find("id")->get<std::string>(), "x");
}

TEST(JsonDocument, AnswersTheReadersQuestions) {
    JsonDocument document;
    ASSERT_TRUE(document.Parse(
        R"({"zeta": "last", "alpha": [1, -2, 2.5], "id": "HERO", "flag": true, "long": "a text longer than any small string buffer"})"));
    const JsonValue& root = document.Root();

    EXPECT_TRUE(root.contains("alpha"));
    EXPECT_FALSE(root.contains("beta"));
    EXPECT_TRUE(root.find("beta") == root.end());
    ASSERT_TRUE(root.find("zeta") != root.end());
    EXPECT_EQ(root.find("zeta").key(), "zeta");
    EXPECT_EQ(root.find("zeta")->Text(), "last");

    // A text held by reference is kept once and stays where it is.
    const std::string& first = root.find("long")->get_ref<const std::string&>();
    const std::string& again = root.find("long")->get_ref<const std::string&>();
    EXPECT_EQ(&first, &again);
    // Read through the first reference after the second request, so asking again must not disturb
    // the text.
    EXPECT_EQ(first, "a text longer than any small string buffer");

    std::vector<std::string> keys;
    for (const auto& [key, value] : root.items()) {
        keys.push_back(key);
        // Addresses are compared, so items() has to hand out the stored value itself, not a copy.
        EXPECT_EQ(&value, &*root.find(key));
    }
    // Sorted order, not written order: "zeta" comes first in the text and last here.
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "flag", "id", "long", "zeta"}));

    const JsonValue& list = *root.find("alpha");
    std::vector<double> numbers;
    for (const JsonValue& entry : list) numbers.push_back(entry.get<double>());
    EXPECT_EQ(numbers, (std::vector<double>{1, -2, 2.5}));
    EXPECT_EQ(list[1].get<long long>(), -2);
    // Converting 2.5 to int drops the fraction.
    EXPECT_EQ(list[2].get<int>(), 2);

    // Questions of the wrong kind get empty answers, never a crash.
    EXPECT_EQ(list.get<std::string>(), "");
    // The flag is true, so 0 shows that a boolean is not converted to a number.
    EXPECT_EQ(root.find("flag")->get<int>(), 0);
    EXPECT_EQ(list[0].Find("x"), nullptr);
    // An empty range lets a reader loop over items() without checking the kind first.
    EXPECT_TRUE(list[0].items().begin() == list[0].items().end());
    // A single number counts as one element, as in nlohmann's interface, while a default-made
    // value is empty.
    EXPECT_EQ(list[0].size(), 1u);
    EXPECT_TRUE(JsonValue().empty());
}

}  // namespace
}  // namespace vantorra::data::loader
