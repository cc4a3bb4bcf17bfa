// Reading documents from their fields: whatever the body, a find gives what the general JSON path
// gives (the same document, or a fault), and the field reader never takes damaged text as whole.
#include <string>
#include <vector>

#include "DocStoreTestSupport.h"

namespace vantorra::engine::testing {
namespace {

// What the general path alone makes of a body: the hero, or nothing when it throws.
std::optional<Hero> ThroughJsonValue(const std::string& body) {
    try {
        // Parse errors, missing fields and wrong types all arrive as exceptions and count as the
        // same outcome, no hero.
        return Hero::FromJson(nlohmann::json::parse(body));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The fixture builds its directory name from the suite name, so this suite gets directories of its
// own.
class DocStoreFieldsTest : public DocStoreFixture {};

TEST_F(DocStoreFieldsTest, AFindGivesWhatTheGeneralPathGives) {
    // The bodies vary spacing, field order, escapes, repeated and nested fields, number forms and
    // wrong types. No expected results are listed, as the general path supplies them. For example,
    // 5000000000 is too large for a 32-bit int, and whatever the general path makes of it, the
    // find must match.
    const std::vector<std::string> bodies = {
        R"({"id":"h","playerId":"p","dataId":"knight","level":3})",
        R"( { "level" : 3 , "dataId" : "knight" , "playerId" : "p" , "id" : "h" } )",
        R"({"id":"h","playerId":"p","dataId":"a\"b\\c\/d\n\t","level":3})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":3,"level":4})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":3,"extra":{"deep":[1,2]}})",
        R"({"id":"h","playerId":"p","dataId":"Ästra","level":3})",
        R"({"id":"h","playerId":"p","dataId":"\u00c4stra","level":3})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":3.0})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":true})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":5000000000})",
        R"({"id":"h","playerId":"p","dataId":"knight","level":-0})",
        R"({"id":"h","playerId":"p","dataId":"knight"})",
        R"({"id":"h","playerId":"p","dataId":null,"level":3})",
        R"({"id":"h","playerId":"p","dataId":7,"level":3})",
    };
    {
        // Ordinary heroes are written first so that the collection and its index entries exist.
        // The block then closes the store, as the raw environment needs the file to itself.
        DocStore store(path_, options_);
        Collection<Hero> heroes(store, "heroes");
        store.Write([&](WriteTxn& txn) {
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                heroes.Insert(txn, MakeHero("h" + std::to_string(i), "p"));
            }
        });
    }
    {
        RawLmdb raw(path_);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Replaces only the stored value and leaves the index alone, which still fits because
            // the player id is "p" in both. The length of 3 keeps the zero byte in the prefix.
            raw.Put("heroes", "h" + std::to_string(i), std::string("\x01\x00p", 3) + bodies[i]);
        }
        raw.Commit();
    }
    auto store = OpenStore();
    Collection<Hero> heroes(*store, "heroes");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const auto expected = ThroughJsonValue(bodies[i]);
        try {
            const auto found = store->Read(
                [&](const Txn& txn) { return heroes.FindByKey(txn, "h" + std::to_string(i)); });
            // A damaged document must not be reported as missing, so an empty result is a failure
            // even where a fault would be accepted.
            ASSERT_TRUE(found) << bodies[i];
            EXPECT_EQ(expected, found) << bodies[i];
        } catch (const DocStoreError& error) {
            // A fault is right only if the general path failed on this body as well.
            EXPECT_FALSE(expected) << bodies[i] << " failed: " << error.what();
        }
    }
}

// Every cut and every one-byte change of a body: whatever the field reader accepts, the general
// parser accepts too, with the same value in every field.
TEST_F(DocStoreFieldsTest, DamagedTextIsNeverTakenForSomethingElse) {
    // Has one field for each kind of value the checks below handle: text, positive and negative
    // integers, both booleans and null.
    const std::string whole =
        R"({"id":"0f8b-3c","amount":12,"neg":-3,"ok":true,"no":false,"x":null})";
    std::vector<std::string> texts;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) texts.push_back(whole.substr(0, cut));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // These are JSON's structural characters, parts of numbers and literals, a space and a
        // control character. Where the replacement equals the character already there, the text
        // stays whole, which is how the undamaged body gets into the list.
        for (const char c : std::string("\"\\{}[]:,0-9e.atnx \x01")) {
            std::string text = whole;
            text[at] = c;
            texts.push_back(text);
        }
    }
    int accepted = 0;
    for (const auto& text : texts) {
        const auto fields = DocumentFields::Read(text);
        // Refusing a text is always allowed here; only accepted ones are compared with the general
        // parser.
        if (!fields) continue;
        ++accepted;
        // With exceptions turned off, a failed parse gives a discarded value, which is not an
        // object and so fails the next check.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(json.is_object()) << "took damaged text as whole: " << text;
        for (const auto& [key, value] : json.items()) {
            ASSERT_TRUE(fields->Has(key)) << text;
            if (value.is_string()) {
                EXPECT_EQ(fields->String(key), value.get<std::string>()) << text;
            } else if (value.is_boolean()) {
                EXPECT_EQ(fields->Boolean(key), value.get<bool>()) << text;
            } else if (value.is_number_integer()) {
                // Read as long long so that a changed digit cannot be hidden by narrowing.
                EXPECT_EQ(fields->Integer<long long>(key), value.get<long long>()) << text;
            } else if (value.is_null()) {
                // A null field counts as present, but reading it as text must throw.
                EXPECT_THROW(fields->String(key), std::invalid_argument) << text;
            } else {
                ADD_FAILURE() << "took a " << value.type_name() << " for a plain field: " << text;
            }
        }
    }
    // Without this, a reader that refused every text would pass the loop above.
    EXPECT_GT(accepted, 1);  // the untouched text and the harmless changes
}

}  // namespace
}  // namespace vantorra::engine::testing
