// The quick reader of stored bodies: it gives exactly what the general parser gives, or leaves
// the text to it; never a different value, never a damaged text taken as whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/docstore/StoredJson.h"

namespace vantorra::engine {
namespace {

TEST(DocStoreStoredJsonTest, ReadsThePlainSubsetAsTheGeneralParserDoes) {
    struct Case {
        std::string text;
        bool quick;  // whether the quick reader takes it, or leaves it to the general parser
    };
    const std::vector<Case> cases = {
        {R"({"id":"h1","playerId":"p","level":3,"exp":-12,"equipped":false,"note":null})", true},
        {R"({})", true},
        {R"( { "a" : [ 1 , [ ] , { } , true ] } )", true},
        {R"({"big":18446744073709551615,"low":-9223372036854775808,"zero":-0})", true},
        {R"({"escaped":"a\"b\\c\/d\b\f\n\r\t"})", true},
        {R"({"same":1,"same":2})", true},
        {R"({"name":"Ästra"})", false},
        {R"({"name":"\u00c4stra"})", false},
        {R"({"rate":0.25})", false},
        {R"({"rate":1e3})", false},
        {R"({"huge":18446744073709551616})", false},
        {R"({"tooLow":-9223372036854775809})", false},
    };
    for (const auto& c : cases) {
        const auto quick = ReadStoredJson(c.text);
        EXPECT_EQ(quick.has_value(), c.quick) << c.text;
        if (quick) {
            EXPECT_EQ(*quick, nlohmann::json::parse(c.text)) << c.text;
            EXPECT_EQ(quick->dump(), nlohmann::json::parse(c.text).dump()) << c.text;
        }
    }
}

// Every cut and every one-byte change of a document: whatever the quick reader accepts, the
// general parser accepts with the same value.
TEST(DocStoreStoredJsonTest, DamagedTextIsNeverTakenForSomethingElse) {
    const std::string whole =
        R"({"id":"0f8b-3c","playerId":"p1","amount":12,"neg":-3,"list":[1,{"x":null}],"ok":true})";
    std::vector<std::string> damaged;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) damaged.push_back(whole.substr(0, cut));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (const char c : std::string("\"\\{}[]:,0-9e.atx \x01")) {
            std::string text = whole;
            text[at] = c;
            damaged.push_back(text);
        }
    }
    for (const auto& text : damaged) {
        const auto quick = ReadStoredJson(text);
        if (!quick) continue;
        const auto general = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(general.is_discarded()) << "took damaged text as whole: " << text;
        EXPECT_EQ(*quick, general) << text;
        EXPECT_EQ(quick->dump(), general.dump()) << text;
    }
}

}  // namespace
}  // namespace vantorra::engine
