// The JSON export forms, compared as whole strings: member order, empty entries, no stray commas,
// number spellings and the escaping of texts.
#include "data/JsonForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ContentFixture.h"

namespace vantorra::data {
namespace {

using testing::ContentFixture;

// The expected form of the fixture's tier, spliced into the item forms below as the value of
// itemTier. An item writes its whole tier, not just the tier's id. The pieces are adjacent
// literals that join without a gap, so each comma has to stand inside one of them.
const std::string kTier = R"({"id":"TIER_COMMON","maxLevel":5,)"
                          R"("expTable":{"minValue":100,"maxValue":100,"growth":1},)"
                          R"("sellPriceTable":{"minValue":10,"maxValue":50,"growth":1},)"
                          R"("levelUpPriceTable":{"minValue":0,"maxValue":0,"growth":0},)"
                          R"("rewardExpTable":{"minValue":0,"maxValue":0,"growth":0},)"
                          R"("evolvePrice":500,"sortWeight":1})";

TEST(JsonForm, FloatsUseTheGeneralFormatWithSevenDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    // Seven significant digits decide the spelling. 1234567 just fits and stays plain; 12345678
    // needs eight, so it is rounded and gets an exponent. On the small side 0.0001 stays plain and
    // 0.00001 becomes 1E-05. JSON has no spelling for NaN or infinity, so both become null.
    const Case cases[] = {
        {1, "1"},
        {0.5f, "0.5"},
        {1.25f, "1.25"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567, "1234567"},
        {12345678, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {NAN, "null"},
        {INFINITY, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonFloat(c.value), c.expected) << c.value;
}

TEST(JsonForm, TextsEscapeOnlyWhatJsonRequires) {
    EXPECT_EQ(JsonQuote("plain text"), "\"plain text\"");
    EXPECT_EQ(JsonQuote("\xC3\x89p\xC3\xA9\x65 \xE2\x9A\x94"),
              "\"\xC3\x89p\xC3\xA9\x65 \xE2\x9A\x94\"");
    EXPECT_EQ(JsonQuote("say \"hi\"\\"), R"("say \"hi\"\\")");
    EXPECT_EQ(JsonQuote("a\tb\nc\r\x01\x1f"), R"("a\tb\nc\r\u0001\u001f")");
    // The length of 5 keeps the NUL and the exclamation mark after it; without it the string would
    // end at "nul".
    EXPECT_EQ(JsonQuote(std::string("nul\0!", 5)), R"("nul\u0000!")");
}

// Reads the form back with a real parser instead of comparing text: a missed escape either makes
// parse throw or changes the value that comes back.
TEST(JsonForm, HostileTextsStillGiveParsableForms) {
    ContentFixture content;
    content.sword->category = "Blade \"of\" doom\n";
    content.sword->equippablePositions = {"LEFT\\HAND", "RIGHT\tHAND"};
    const auto parsed = nlohmann::json::parse(content.sword->ToJson());
    EXPECT_EQ(parsed["category"], "Blade \"of\" doom\n");
    EXPECT_EQ(parsed["equippablePositions"][0], "LEFT\\HAND");
    EXPECT_EQ(parsed["equippablePositions"][1], "RIGHT\tHAND");
}

// An empty form means "nothing to write", and JsonList drops it together with its comma: of five
// entries only 1 and 2 remain, giving [1,2]. JsonTextList quotes first, so an empty text becomes a
// pair of quotes, which is not empty and stays.
TEST(JsonForm, ListsLeaveOutEmptyEntriesWithTheirSeparators) {
    EXPECT_EQ(JsonList({}), "[]");
    EXPECT_EQ(JsonList({"", ""}), "[]");
    EXPECT_EQ(JsonList({"", "1", "", "2", ""}), "[1,2]");
    EXPECT_EQ(JsonTextList({"A", ""}), R"(["A",""])")
        << "an empty text is a value, not an empty form";
}

TEST(JsonForm, CurrencyStaminaFormationAndCurves) {
    GameDatabase db;
    db.stageStamina.maxAmountTable = Int32Attribute{{10, 50, 1.25f}};
    // Enums are written as their number, so Minutes appears as 1 in the form below.
    db.stageStamina.recoverUnit = StaminaUnit::Minutes;
    db.stageStamina.recoverDuration = 6;
    db.hardCurrency.startAmount = 30;
    // The ids GOLD, GEM, STAGE_STAMINA and STAGE_FORMATION_A are not set here: a new GameDatabase
    // already has them.
    EXPECT_EQ(db.softCurrency.ToJson(), R"({"id":"GOLD","startAmount":0})");
    EXPECT_EQ(db.hardCurrency.ToJson(), R"({"id":"GEM","startAmount":30})");
    EXPECT_EQ(
        db.stageStamina.ToJson(),
        R"({"id":"STAGE_STAMINA","maxAmountTable":{"minValue":10,"maxValue":50,"growth":1.25},)"
        R"("recoverUnit":1,"recoverDuration":6})");
    EXPECT_EQ(db.stageFormations[0].ToJson(), R"({"id":"STAGE_FORMATION_A"})");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ((SingleAttribute{{0.5f, 1.25f, 1}}).ToJson(),
              R"({"minValue":0.5,"maxValue":1.25,"growth":1})");
}

TEST(JsonForm, TierAndItems) {
    ContentFixture content;
    EXPECT_EQ(content.tier->ToJson(), kTier);

    content.knight->category = "Warrior";
    content.knight->useFixSellPrice = true;
    content.knight->fixSellPrice = 7;
    // The fixed value is set but its switch is not, and the form shows both as they are:
    // useFixRewardExp 0 beside fixRewardExp 3. Booleans are written as 0 or 1.
    content.knight->fixRewardExp = 3;
    // The form below still says maxStack 1: a character item does not export the stack size set
    // here.
    content.knight->maxStack = 99;
    // Of the five entries, those with amount 0, no item or a negative amount vanish. SWORD with 2
    // and the second MAGE with 1 remain, in their original order.
    content.knight->evolveInfo.requiredMaterials = {
        ItemAmount{content.mage, 0}, ItemAmount{content.sword, 2}, ItemAmount{nullptr, 5},
        ItemAmount{content.mage, 1}, ItemAmount{content.sword, -1}};
    EXPECT_EQ(
        content.knight->ToJson(),
        R"({"id":"KNIGHT","category":"Warrior","itemTier":)" + kTier +
            R"(,"type":"CharacterItem","maxStack":1,"useFixSellPrice":1,"fixSellPrice":7,)"
            R"("useFixLevelUpPrice":0,"fixLevelUpPrice":0,"useFixRewardExp":0,"fixRewardExp":3,)"
            R"("evolveInfo":{"requiredMaterials":[{"id":"SWORD","amount":2},{"id":"MAGE","amount":1}],)"
            R"("evolveItem":"MAGE"}})");

    // Equipment adds its positions after evolveInfo, and its type comes from the field. Without an
    // evolve item the form holds an empty text, and the empty material list is still written.
    content.sword->equippablePositions = {"WEAPON", "OFF_HAND"};
    content.sword->type = "Blade";
    EXPECT_EQ(
        content.sword->ToJson(),
        R"({"id":"SWORD","category":"","itemTier":)" + kTier +
            R"(,"type":"Blade","maxStack":1,"useFixSellPrice":0,"fixSellPrice":0,)"
            R"("useFixLevelUpPrice":0,"fixLevelUpPrice":0,"useFixRewardExp":0,"fixRewardExp":0,)"
            R"("evolveInfo":{"requiredMaterials":[],"evolveItem":""},)"
            R"("equippablePositions":["WEAPON","OFF_HAND"]})");

    // An item without a tier must still export and not follow a null pointer; its itemTier reads
    // back as null.
    CharacterItem tierless("TIERLESS");
    EXPECT_EQ(nlohmann::json::parse(tierless.ToJson())["itemTier"], nullptr);
}

// The empty text is the signal that JsonList relies on to leave an entry out, so each kind of
// amount has to return it when the amount is not positive or the item or currency is missing. An
// item with an empty id counts as missing too, since nothing could refer to it.
TEST(JsonForm, AmountsAndDropsAreEmptyWhenTheyGiveNothing) {
    ContentFixture content;
    struct Case {
        const char* name;
        std::string form;
        const char* expected;
    };
    const Case cases[] = {
        {"amount", ItemAmount{content.sword, 3}.ToJson(), R"({"id":"SWORD","amount":3})"},
        {"amount zero", ItemAmount{content.sword, 0}.ToJson(), ""},
        {"amount negative", ItemAmount{content.sword, -2}.ToJson(), ""},
        {"no item", ItemAmount{nullptr, 3}.ToJson(), ""},
        {"item without id", ItemAmount{content.db.Create<CharacterItem>(""), 3}.ToJson(), ""},
        {"drop", ItemDrop{{content.sword, 1}, 0.25f}.ToJson(),
         R"({"id":"SWORD","amount":1,"randomRate":0.25})"},
        {"drop zero", ItemDrop{{content.sword, 0}, 0.25f}.ToJson(), ""},
        {"character drop", CharacterItemDrop{{content.knight, 2}, 1}.ToJson(),
         R"({"id":"KNIGHT","amount":2,"randomRate":1})"},
        {"currency", CurrencyAmount{"STAR", 4}.ToJson(), R"({"currency":"STAR","amount":4})"},
        {"currency zero", CurrencyAmount{"STAR", 0}.ToJson(), ""},
        {"no currency", CurrencyAmount{"", 4}.ToJson(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.form, c.expected) << c.name;
}

TEST(JsonForm, Stages) {
    ContentFixture content;
    Stage& stage = *content.stage1;
    stage.randomSoftCurrencyMinAmount = 10;
    stage.randomSoftCurrencyMaxAmount = 20;
    stage.rewardPlayerExp = 30;
    stage.rewardCharacterExp = 40;
    // Only the middle drop gives something; the first has amount 0 and the last has no item. The
    // null entry among the unlocked stages is dropped in the same way.
    stage.rewardItems = {ItemDrop{{content.knight, 0}, 1}, ItemDrop{{content.sword, 1}, 0.5f},
                         ItemDrop{{nullptr, 1}, 1}};
    stage.unlockStages = {content.stage2, nullptr};
    EXPECT_EQ(
        stage.ToJson(),
        R"({"id":"STAGE_1","requireStamina":5,"randomSoftCurrencyMinAmount":10,)"
        R"("randomSoftCurrencyMaxAmount":20,"rewardPlayerExp":30,"rewardCharacterExp":40,)"
        R"("rewardItems":[{"id":"SWORD","amount":1,"randomRate":0.5}],"unlockStages":["STAGE_2"]})");
    // Further currencies appear only where a stage grants some, so older forms read as before.
    stage.rewardCurrencies = {{"STAR", 2}, {"STAR", 0}};
    // Searching for this stretch of the form checks two things at once: the currencies stand
    // between rewardItems and unlockStages, and the entry with amount 0 is left out.
    EXPECT_NE(stage.ToJson().find(R"("rewardItems":[{"id":"SWORD","amount":1,"randomRate":0.5}],)"
                                  R"("rewardCurrencies":[{"currency":"STAR","amount":2}],"unlockStages")"),
              std::string::npos)
        << stage.ToJson();
    // A stage with nothing set still writes its zeros and empty lists; rewardCurrencies is the
    // only member that disappears.
    EXPECT_EQ(content.stage2->ToJson(),
              R"({"id":"STAGE_2","requireStamina":0,"randomSoftCurrencyMinAmount":0,)"
              R"("randomSoftCurrencyMaxAmount":0,"rewardPlayerExp":0,"rewardCharacterExp":0,)"
              R"("rewardItems":[],"unlockStages":[]})");
}

TEST(JsonForm, LootBoxesAndPackages) {
    ContentFixture content;
    // One reward that gives nothing goes into the middle of the list and another to its end, so
    // both places are checked for stray commas. The weights of the remaining rewards, 1 and 3, are
    // written unchanged.
    content.box->lootboxRewards.insert(content.box->lootboxRewards.begin() + 1,
                                       LootBoxReward{ItemAmount{content.mage, 0}, 50});
    content.box->lootboxRewards.push_back(LootBoxReward{ItemAmount{}, 5});
    EXPECT_EQ(content.box->ToJson(),
              R"({"id":"BOX_GOLD","requirementType":0,)"
              R"("lootboxPacks":[{"openAmount":1,"price":100},{"openAmount":10,"price":900}],)"
              R"("lootboxRewards":[{"id":"KNIGHT","amount":1,"randomWeight":1},)"
              R"({"id":"SWORD","amount":1,"randomWeight":3}]})");
    LootBox gems("BOX_GEM");
    gems.requirementType = LootBoxRequirementType::RequireHardCurrency;
    EXPECT_EQ(gems.ToJson(),
              R"({"id":"BOX_GEM","requirementType":1,"lootboxPacks":[],"lootboxRewards":[]})");
    // requirementCurrency appears only once it is set, and requirementType keeps its number beside
    // it.
    gems.requirementCurrency = "STAR";
    EXPECT_EQ(gems.ToJson(), R"({"id":"BOX_GEM","requirementType":1,"requirementCurrency":"STAR",)"
                             R"("lootboxPacks":[],"lootboxRewards":[]})");

    content.package->rewardItems.push_back(ItemAmount{content.knight, 0});
    EXPECT_EQ(content.package->ToJson(),
              R"({"id":"com.vantorra.starter","rewardSoftCurrency":0,"rewardHardCurrency":100,)"
              R"("rewardItems":[{"id":"SWORD","amount":1}]})");
    // In a package the currencies come before rewardItems, while a stage writes them after;
    // whole-string comparisons depend on this order.
    content.package->rewardCurrencies = {{"STAR", 5}};
    EXPECT_EQ(content.package->ToJson(),
              R"({"id":"com.vantorra.starter","rewardSoftCurrency":0,"rewardHardCurrency":100,)"
              R"("rewardCurrencies":[{"currency":"STAR","amount":5}],)"
              R"("rewardItems":[{"id":"SWORD","amount":1}]})");
}

}  // namespace
}  // namespace vantorra::data
