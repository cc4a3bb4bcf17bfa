// The live text table: start, language switching, authoring aid and the text formats.
#include "localisation/LanguageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "localisation/DefaultLocale.h"
#include "localisation/GameText.h"
#include "localisation/TextFormat.h"
#include "engine/Log.h"

namespace vantorra::app {
namespace {

// Both arguments are taken by value and moved on, so a test can pass a braced list directly and
// the order of its entries is kept.
Language MakeLanguage(std::string key, std::vector<LanguageData> data) {
    return Language{std::move(key), std::move(data)};
}

// The text table is static and shared by all managers: a test fills it through `manager` and reads
// it through the class. Starting a manager without languages puts the built-in texts back,
// whatever an earlier test left behind.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager.Start(); }
    LanguageManager manager;
};

TEST_F(LanguageManagerTest, StartFillsEveryDefaultTextInOrder) {
    const auto& defaults = DefaultLocale::Texts();
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(defaults.front().first, "TEXT_TITLE_INFO_DIALOG");
    EXPECT_EQ(defaults.back().first, "ERROR_UNKNOW");
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(LanguageManager::GetText(key), value) << key;
    // Together with the loop above, equal sizes prove that the table holds the default keys and
    // nothing else.
    EXPECT_EQ(LanguageManager::Texts().size(), defaults.size());
    // Every key appears once, so no text silently shadows another.
    for (size_t i = 0; i < defaults.size(); ++i) {
        for (size_t j = i + 1; j < defaults.size(); ++j)
            EXPECT_NE(defaults[i].first, defaults[j].first);
    }
}

// The currency names are already part of these messages in the default table; they are not put in
// when the text is read. The attribute format is pinned as well, because the expected strings of
// the format tests follow from it.
TEST_F(LanguageManagerTest, DefaultTextsComposeTheNotEnoughMessages) {
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_PROFILE_NAME_DIALOG"), "Vantorra");
    EXPECT_EQ(LanguageManager::GetText("ERROR_NOT_ENOUGH_SOFT_CURRENCY"), "Not enough Gold(s)");
    EXPECT_EQ(LanguageManager::GetText("ERROR_NOT_ENOUGH_HARD_CURRENCY"), "Not enough Gem(s)");
    EXPECT_EQ(LanguageManager::GetText("ERROR_NOT_ENOUGH_STAGE_STAMINA"), "Not enough Stamina");
    EXPECT_EQ(LanguageManager::GetText("ERROR_UNKNOW"), "Unknow Error");
    EXPECT_EQ(LanguageManager::GetText(GameText::FORMAT_ATTRIBUTE), "{0}: {1}{2}");
}

TEST_F(LanguageManagerTest, GetTextOfAnUnknownKeyIsEmpty) {
    EXPECT_EQ(LanguageManager::GetText("TEXT_NOT_A_KEY"), "");
    EXPECT_EQ(LanguageManager::GetText(""), "");
}

TEST(LanguageManagerStart, AuthoredDefaultLanguageOverridesOnlyItsKeys) {
    LanguageManager manager;
    // No default key is set here, yet this entry is applied, so "ENG" is the manager's own
    // default. No fallback language is named either, which is why the key missing from the
    // defaults is dropped; PackLanguagesTest shows such a key joining the table through the
    // fallback.
    manager.languageList.push_back(
        MakeLanguage("ENG", {{"TEXT_TITLE_LEVEL", "Lv."}, {"TEXT_NOT_IN_DEFAULTS", "ignored"}}));
    manager.Start();
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "ENG");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_LEVEL"), "Lv.");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_PRICE"), "Price");
    // A key the default table lacks is not added.
    EXPECT_FALSE(LanguageManager::Texts().contains("TEXT_NOT_IN_DEFAULTS"));
    EXPECT_EQ(LanguageManager::Texts().size(), DefaultLocale::Texts().size());
}

TEST(LanguageManagerStart, StartRestoresDefaultsAndLaterLanguageWithSameKeyWins) {
    LanguageManager first;
    first.languageList.push_back(MakeLanguage("ENG", {{"TEXT_TITLE_PRICE", "Cost"}}));
    first.Start();
    ASSERT_EQ(LanguageManager::GetText("TEXT_TITLE_PRICE"), "Cost");

    // "Cost" is still in the shared table at this point. THA has no price text, so "Price" can
    // only come back if Start restores the defaults before it applies a language.
    LanguageManager second;
    second.defaultLanguageKey = "THA";
    second.languageList.push_back(MakeLanguage("THA", {{"TEXT_TITLE_LEVEL", "first"}}));
    // Two entries share one key, and the one later in the list is the one applied.
    second.languageList.push_back(MakeLanguage("THA", {{"TEXT_TITLE_LEVEL", "second"}}));
    second.Start();
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_PRICE"), "Price");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_LEVEL"), "second");
}

TEST(LanguageManagerChange, SwitchingKeepsTextsTheNewLanguageLeavesOut) {
    LanguageManager manager;
    // This key matches no entry, so Start applies no language and the first authored texts arrive
    // with the switch to AAA.
    manager.defaultLanguageKey = "NONE";
    manager.languageList.push_back(
        MakeLanguage("AAA", {{"TEXT_TITLE_LEVEL", "A-level"}, {"TEXT_TITLE_PRICE", "A-price"}}));
    manager.languageList.push_back(MakeLanguage("BBB", {{"TEXT_TITLE_LEVEL", "B-level"}}));
    manager.Start();
    manager.ChangeLanguage("AAA");
    manager.ChangeLanguage("BBB");
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "BBB");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_LEVEL"), "B-level");
    // BBB has no price text and no fallback language is named, so the switch writes only BBB's own
    // keys over the table and AAA's price stays.
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_PRICE"), "A-price");
}

TEST(LanguageManagerChange, UnknownLanguageChangesNothing) {
    LanguageManager manager;
    manager.languageList.push_back(MakeLanguage("ENG", {{"TEXT_TITLE_LEVEL", "Lv."}}));
    manager.Start();
    manager.ChangeLanguage("XXX");
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "ENG");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_LEVEL"), "Lv.");
}

TEST(LanguageManagerChange, RenamedCurrencyDoesNotRewriteTheNotEnoughText) {
    LanguageManager manager;
    manager.languageList.push_back(MakeLanguage("ENG", {{"TEXT_TITLE_SOFT_CURRENCY", "Coins"}}));
    manager.Start();
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_SOFT_CURRENCY"), "Coins");
    // The message was composed with the default currency name and has a key of its own, so a
    // language that renames the currency must also translate this text.
    EXPECT_EQ(LanguageManager::GetText("ERROR_NOT_ENOUGH_SOFT_CURRENCY"), "Not enough Gold(s)");
}

// Adding entries can reallocate the list, and a pointer into it kept since Start would then
// dangle. Start is not called again, so the switch has to work from what was indexed the first
// time.
TEST(LanguageManagerChange, EditingTheListAfterStartLeavesTheAppliedLanguagesIntact) {
    LanguageManager manager;
    manager.defaultLanguageKey = "AAA";
    manager.languageList.push_back(MakeLanguage("AAA", {{"TEXT_TITLE_LEVEL", "A"}}));
    manager.Start();
    // Growing the list moves its entries; switching must still read the language it indexed.
    for (int i = 0; i < 50; ++i)
        manager.languageList.push_back(MakeLanguage("L" + std::to_string(i), {}));
    manager.ChangeLanguage("AAA");
    EXPECT_EQ(LanguageManager::GetText("TEXT_TITLE_LEVEL"), "A");
}

TEST(LanguageManagerAuthoring, AddNewLanguageWithoutKeyOnlyWarns) {
    LanguageManager manager;
    // The capture has to exist before the call, or the warning would go past it. Comparing the
    // whole list also shows that there is exactly one warning.
    engine::ScopedLogCapture capture;
    manager.AddNewLanguage();
    EXPECT_TRUE(manager.languageList.empty());
    EXPECT_EQ(capture.Sink().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"`New Language Key` is null or empty"});
}

TEST(LanguageManagerAuthoring, AddNewLanguageCompletesTheKeyListInDefaultOrder) {
    LanguageManager manager;
    manager.languageList.push_back(MakeLanguage("THA", {{"TEXT_TITLE_LEVEL", "translated"}}));
    // THA is already in the list, so this call completes that entry instead of adding a second
    // one. JPN below is new and is appended, which gives two entries in all.
    manager.newLanguageKey = "THA";
    manager.AddNewLanguage();
    manager.newLanguageKey = "JPN";
    manager.AddNewLanguage();
    ASSERT_EQ(manager.languageList.size(), 2u);

    const auto& defaults = DefaultLocale::Texts();
    // The references are taken after both additions, since appending an entry can move the earlier
    // ones.
    const Language& thai = manager.languageList[0];
    ASSERT_EQ(thai.dataList.size(), defaults.size());
    // Authored entries keep their place and their text; the missing keys follow in default order.
    // So index 0 is the translated level and index 1 the first default key. The equal size shows
    // that the level key was not added a second time.
    EXPECT_EQ(thai.dataList[0].key, "TEXT_TITLE_LEVEL");
    EXPECT_EQ(thai.dataList[0].value, "translated");
    EXPECT_EQ(thai.dataList[1].key, defaults[0].first);

    const Language& japanese = manager.languageList[1];
    EXPECT_EQ(japanese.languageKey, "JPN");
    ASSERT_EQ(japanese.dataList.size(), defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(japanese.dataList[i].key, defaults[i].first);
        EXPECT_EQ(japanese.dataList[i].value, defaults[i].second);
    }
    // The lookup returns a pointer into the list itself, not to a copy, so it is valid only until
    // the list changes. An unknown key gives null.
    EXPECT_EQ(manager.GetLanguageFromList("JPN"), &manager.languageList[1]);
    EXPECT_EQ(manager.GetLanguageFromList("XXX"), nullptr);
}

// `text` is formatted while the table of cases is being built, not in the loop that checks it, so
// the language has to be in place before the table.
struct NumberCase {
    const char* name;
    std::string text;
    std::string expected;
};

// Inherits the start with built-in texts, so the formats and separators are the default ones
// unless a test starts its own manager.
class FormatTest : public LanguageManagerTest {};

TEST_F(FormatTest, FormatNumber) {
    // With the percent flag the value is a ratio: 5 becomes 500% and 0.126 becomes 12.6, shown as
    // 13%. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value that rounds to
    // zero from below prints without a minus sign, and INT_MIN is included because its magnitude
    // does not fit in an int.
    const NumberCase cases[] = {
        {"int grouped", LanguageManager::FormatNumber(1234567, false), "1,234,567"},
        {"int small", LanguageManager::FormatNumber(999, false), "999"},
        {"int zero", LanguageManager::FormatNumber(0, false), "0"},
        {"int negative", LanguageManager::FormatNumber(-1234, false), "-1,234"},
        {"int min", LanguageManager::FormatNumber(INT_MIN, false), "-2,147,483,648"},
        {"int percent", LanguageManager::FormatNumber(5, true), "500%"},
        // 100 times the largest int does not fit in 32 bits; it must still read right.
        {"int max percent", LanguageManager::FormatNumber(INT_MAX, true), "214,748,364,700%"},
        {"float percent rounds", LanguageManager::FormatNumber(0.126f, true), "13%"},
        {"float quarter percent", LanguageManager::FormatNumber(0.25f, true), "25%"},
        {"float no decimals", LanguageManager::FormatNumber(1234.4f, false), "1,234"},
        {"float half to even down", LanguageManager::FormatNumber(2.5f, false), "2"},
        {"float half to even up", LanguageManager::FormatNumber(3.5f, false), "4"},
        {"float tiny negative", LanguageManager::FormatNumber(-0.4f, false), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST_F(FormatTest, FormatBonusCarriesOneSign) {
    // Zero gives an empty text rather than "+0", so a missing bonus leaves no trace in a longer
    // line. Only positive values get a plus; a negative number already brings its minus, and
    // adding a sign as well would double it.
    const NumberCase cases[] = {
        {"zero", LanguageManager::FormatBonus(0, false), ""},
        {"float zero", LanguageManager::FormatBonus(0.0f, true), ""},
        {"positive", LanguageManager::FormatBonus(20, false), "+20"},
        {"negative", LanguageManager::FormatBonus(-5, false), "-5"},
        {"percent", LanguageManager::FormatBonus(5, true), "+500%"},
        {"float negative percent", LanguageManager::FormatBonus(-0.1f, true), "-10%"},
        {"int min", LanguageManager::FormatBonus(INT_MIN, false), "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST_F(FormatTest, FormatAttributeAndInfo) {
    // The value and the bonus are formatted separately and then placed side by side: 0.1 and -0.05
    // as percent give "10%" and "-5%", hence "Hp Rate: 10%-5%". FormatInfo puts nothing between
    // title and number, as "Level1,500" shows.
    const NumberCase cases[] = {
        {"with bonus",
         LanguageManager::FormatAttribute(GameText::TITLE_ATTRIBUTE_HP, 100, 20, false),
         "Hp: 100+20"},
        {"without bonus",
         LanguageManager::FormatAttribute(GameText::TITLE_ATTRIBUTE_HP, 100, 0, false), "Hp: 100"},
        {"speed",
         LanguageManager::FormatAttribute(GameText::TITLE_ATTRIBUTE_SPD, 12.0f, 0.0f, false),
         "Speed: 12"},
        {"rate",
         LanguageManager::FormatAttribute(GameText::TITLE_ATTRIBUTE_HP_RATE, 0.1f, -0.05f, true),
         "Hp Rate: 10%-5%"},
        {"info", LanguageManager::FormatInfo(GameText::TITLE_LEVEL, 1500, false), "Level1,500"},
        {"info percent", LanguageManager::FormatInfo(GameText::TITLE_PRICE, 0.5f, true),
         "Price50%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST_F(FormatTest, FormatsFollowTheTranslatedFormatText) {
    LanguageManager manager;
    // The bonus is formatted first: "+" and "20" in "({0}{1})" give "(+20)". Title, value and
    // bonus then fill {0}, {1} and {2} of "{1}{2} {0}", which gives "100(+20) Hp". Translators can
    // therefore reorder the parts without a code change.
    manager.languageList.push_back(MakeLanguage(
        "ENG", {{GameText::FORMAT_ATTRIBUTE, "{1}{2} {0}"}, {GameText::FORMAT_BONUS, "({0}{1})"}}));
    manager.Start();
    EXPECT_EQ(LanguageManager::FormatAttribute(GameText::TITLE_ATTRIBUTE_HP, 100, 20, false),
              "100(+20) Hp");
}

TEST_F(FormatTest, ReplaceFormatHelpers) {
    // With two arguments the name is also a text key, and its current text is filled in at both
    // places. With three, the value is given directly. Names match by exact case, so "{name}"
    // stays as it is.
    EXPECT_EQ(LanguageManager::ReplaceFormat("TEXT_TITLE_LEVEL",
                                             "{TEXT_TITLE_LEVEL} 5 / {TEXT_TITLE_LEVEL}"),
              "Level 5 / Level");
    EXPECT_EQ(LanguageManager::ReplaceFormat("NAME", "Kai", "Hello {NAME}, {name}"),
              "Hello Kai, {name}");
    EXPECT_EQ(LanguageManager::ReplaceFormatAsFormatBonus("HP", 20, "Hp {HP}", false), "Hp +20");
    // A zero bonus is an empty text, so the placeholder disappears but the space before it
    // remains.
    EXPECT_EQ(LanguageManager::ReplaceFormatAsFormatBonus("HP", 0, "Hp {HP}", false), "Hp ");
    EXPECT_EQ(LanguageManager::ReplaceFormatAsFormatBonus("CRIT", 0.05f, "Crit {CRIT}", true),
              "Crit +5%");
}

// The pack's languages as the game starts them: English holds every text and is the fallback.
class PackLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fallback has to be named before Start, which then lets English add keys the built-in
        // table lacks, such as the heroes label.
        manager.fallbackLanguageKey = "ENG";
        // The gaps are deliberate: German lacks the English-only text, Japanese lacks the level
        // title and both separators, and the item titles are in German or Japanese but not in the
        // English fallback. The tests below depend on these gaps.
        manager.languageList = {
            MakeLanguage("ENG", {{"TEXT_NAV_HEROES", "Heroes"},
                                 {"TEXT_ONLY_ENGLISH", "English only"},
                                 {GameText::TITLE_LEVEL, "Lvl"},
                                 {GameText::FORMAT_NUMBER_GROUP, ","},
                                 {GameText::FORMAT_NUMBER_DECIMAL, "."}}),
            MakeLanguage("DEU", {{"TEXT_NAV_HEROES", "Helden"},
                                 {GameText::TITLE_LEVEL, "Stufe"},
                                 {GameText::FORMAT_NUMBER_GROUP, "."},
                                 {GameText::FORMAT_NUMBER_DECIMAL, ","},
                                 {"ITEM_KNIGHT_TITLE", "Ritter"}}),
            MakeLanguage("JPN", {{"TEXT_NAV_HEROES", "ヒーロー"},
                                 {"TEXT_ONLY_ENGLISH", "英語のみ"},
                                 {GameText::TITLE_PRICE, "価格"},
                                 {GameText::LANGUAGE_NAME, "日本語"},
                                 {"ITEM_MAGE_TITLE", "魔導士"}}),
        };
        manager.Start();
    }
    // A temporary manager without languages puts the built-in texts back into the shared table, so
    // tests that run later do not see this pack.
    void TearDown() override { LanguageManager().Start(); }
    LanguageManager manager;
};

TEST_F(PackLanguagesTest, AKeyALanguageLacksFallsBackToEnglishWhateverCameBefore) {
    EXPECT_EQ(LanguageManager::GetText("TEXT_NAV_HEROES"), "Heroes");  // joined the table
    // The order of the switches matters. Japanese goes first and sets the English-only text and
    // the price, so anything it leaves behind would show up after the switch to German.
    manager.ChangeLanguage("JPN");
    EXPECT_EQ(LanguageManager::GetText("TEXT_ONLY_ENGLISH"), "英語のみ");
    EXPECT_EQ(LanguageManager::GetText(GameText::TITLE_LEVEL), "Lvl");  // JPN lacks it
    manager.ChangeLanguage("DEU");
    EXPECT_EQ(LanguageManager::GetText("TEXT_NAV_HEROES"), "Helden");
    // Neither the Japanese nor the built-in text stays behind: English fills what DEU lacks.
    EXPECT_EQ(LanguageManager::GetText("TEXT_ONLY_ENGLISH"), "English only");
    // German and English both lack the price, so the lookup ends at the built-in text.
    EXPECT_EQ(LanguageManager::GetText(GameText::TITLE_PRICE), "Price");
    // TextIn reads the named language directly; German is still the current one.
    EXPECT_EQ(manager.TextIn("JPN", "TEXT_NAV_HEROES"), "ヒーロー");
    EXPECT_EQ(manager.LanguageKeys(), (std::vector<std::string>{"ENG", "DEU", "JPN"}));
}

TEST_F(PackLanguagesTest, DefinitionsReadTheirKeyElseTheirOwnText) {
    // The three parts are joined to the key ITEM_KNIGHT_TITLE. English has no such key, so the
    // text passed last is returned.
    EXPECT_EQ(LocalisedText("ITEM", "KNIGHT", "TITLE", "Knight"), "Knight");
    manager.ChangeLanguage("DEU");
    EXPECT_EQ(LocalisedText("ITEM", "KNIGHT", "TITLE", "Knight"), "Ritter");
    // The lookup is made for each field: German has the knight's title but no description, so only
    // the description falls back to its own text.
    EXPECT_EQ(LocalisedText("ITEM", "KNIGHT", "DESCRIPTION", "Brave"), "Brave");
    manager.ChangeLanguage("JPN");
    // Japanese translates the mage only. "Ritter" here would mean that a German text had survived
    // the switch.
    EXPECT_EQ(LocalisedText("ITEM", "KNIGHT", "TITLE", "Knight"), "Knight");
}

TEST_F(PackLanguagesTest, NumbersFollowTheLanguagesSeparators) {
    // The percent column formats 12.5 as 1250 and so needs the group separator as well. The last
    // column shows both separators at once: 1234.5 gets two decimals and becomes "1.234,50" in
    // German.
    const struct {
        const char* language;
        const char* whole;
        const char* percent;
        const char* twoDecimals;
    } cases[] = {
        {"ENG", "1,234,567", "1,250%", "1,234.50"},
        {"DEU", "1.234.567", "1.250%", "1.234,50"},
        {"JPN", "1,234,567", "1,250%", "1,234.50"},  // English's, which JPN falls back to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        manager.ChangeLanguage(c.language);
        EXPECT_EQ(LanguageManager::FormatNumber(1234567, false), c.whole);
        EXPECT_EQ(LanguageManager::FormatNumber(12.5f, true), c.percent);
        EXPECT_EQ(FormatN2(1234.5), c.twoDecimals);
    }
}

// The font loads the glyphs of the current language and of the picker's names (each language's
// own name) only: a switch brings the new language's characters and drops the old one's.
TEST_F(PackLanguagesTest, TheUsedCharactersFollowTheCurrentLanguageAndThePickersNames) {
    // 日本語 is used in each row because it is the name of Japanese in the picker. The other Japanese
    // characters come from texts and are used only while that language is current. The "e" stays
    // out although "Heroes" contains it. The rows run in order, and each is compared with the one
    // before.
    const struct {
        const char* language;
        std::u32string used;
        std::u32string unused;
        bool sameAsBefore;
    } cases[] = {
        {"ENG", U"日本語", U"ヒ英価魔e", true},   // started in English
        {"JPN", U"日本語ヒ英価魔", U"e", false},  // the definition text (魔) counts too
        {"DEU", U"日本語", U"ヒ英価魔", false},
        {"ENG", U"日本語", U"ヒ", true},  // the same characters: no new version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Read before the switch, since the check is whether this switch changed the version.
        // Going from German to English changes the texts but not the set of characters, so the
        // number must stay the same and the font has nothing to reload.
        const int before = LanguageManager::UsedCharactersVersion();
        manager.ChangeLanguage(c.language);
        const std::vector<char32_t>& used = LanguageManager::UsedCharacters();
        for (const char32_t code : c.used) {
            // The binary search relies on the list being in ascending order; in an unsorted list
            // it could miss characters that are present.
            EXPECT_TRUE(std::binary_search(used.begin(), used.end(), code)) << int(code);
        }
        for (const char32_t code : c.unused) {
            EXPECT_FALSE(std::binary_search(used.begin(), used.end(), code)) << int(code);
        }
        EXPECT_EQ(LanguageManager::UsedCharactersVersion() == before, c.sameAsBefore);
    }
}

}  // namespace
}  // namespace vantorra::app
