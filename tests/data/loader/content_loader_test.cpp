// The content loader: a table of broken packs with the exact messages each must give, warnings
// that leave the load standing (duplicates, negative weights, unknown fields, unreachable stages),
// the defaults of omitted fields, loading from a directory, and the looks with their images.
#include "data/loader/ContentLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/IapPackage.h"
#include "data/LootBox.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/ContentReport.h"
#include "data/loader/ImageResolver.h"
#include "data/loader/JsonReader.h"
#include "data/loader/LanguageReport.h"
#include "engine/Random.h"

#include <stb_image_write.h>

namespace vantorra::data::loader {
namespace {

using Files = std::map<std::string, std::string>;

// The smallest pack that loads cleanly: a tier, a hero with a skill, a foe, one stage.
Files BasePack() {
    // Tests replace whole files of this pack, so what they rely on is set here. The expTable keeps
    // the tier from being warned about as needing no experience, and unlockStages keeps S1
    // reachable. A case that swaps heroes.json must define KNIGHT and SLIME again, because
    // game.json starts with KNIGHT and S1 has a SLIME as its foe; leaving SLIME out adds an
    // unknown hero error from stages.json to whatever the case is about.
    return {
        {"tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 10, "expTable": [10, 100, 1]}]})"},
        {"skills.json",
         R"({"skills": [{"id": "BASH", "usageScope": "Enemy",
                         "attacks": [{"attackScope": "SelectedTarget"}]}]})"},
        {"heroes.json", R"({"heroes": [
            {"id": "KNIGHT", "itemTier": "T", "model": "m_knight", "skills": ["BASH"]},
            {"id": "SLIME", "itemTier": "T", "model": "m_slime"}]})"},
        {"stages.json", R"({"stages": [
            {"id": "S1", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]}]})"},
        {"game.json", R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"]}})"},
    };
}

// Hands the files to the loader straight from memory, with no folder on disk. The map iterates
// sorted by name, so the list built here is already in name order. The test of the reading order
// therefore builds its own unsorted vector and calls LoadContentFiles directly.
ContentLoadResult Load(const Files& files) {
    std::vector<ContentFile> list;
    for (const auto& [name, text] : files) list.push_back(ContentFile{name, text});
    return LoadContentFiles(std::move(list));
}

// Takes the pack by value, so the caller's copy stays as it was and calls can be nested to change
// several files: With(With(base, "a.json", x), "b.json", y). The text replaces the whole file when
// the name exists and adds a new file when it does not; nothing is merged into the old text.
Files With(Files files, const std::string& name, const std::string& text) {
    files[name] = text;
    return files;
}

// Renders each message as its one-line form of file, path and reason. Comparing these strings
// checks all three parts at once and keeps the order in which the loader reported them.
std::vector<std::string> Texts(const std::vector<ContentMessage>& messages) {
    std::vector<std::string> texts;
    for (const ContentMessage& message : messages) texts.push_back(message.ToString());
    return texts;
}

// The control for the tests that change one or two files of the base pack: what they see in errors
// or warnings comes from their change, because the pack itself gives none. The two items are
// KNIGHT and SLIME, since heroes are kept as items.
TEST(ContentLoader, TheBasePackLoadsWithoutMessages) {
    const ContentLoadResult result = Load(BasePack());
    // An ASSERT and not an EXPECT, because the next lines go through result.database, which is
    // null when the load failed. The streamed texts show which errors stopped it.
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings), ::testing::IsEmpty());
    EXPECT_EQ(result.database->Items().Size(), 2u);
    EXPECT_EQ(result.database->Stages().Size(), 1u);
}

// One row of the table below: a pack and the complete list of errors it must give. The list is
// compared as a whole, so a row also states that no other error appears.
struct BrokenCase {
    const char* name;
    // The full pack to load, not just the changed file. The row for an empty pack gives no files
    // at all, which has its own message under "(pack)" because there is no file to blame.
    Files files;
    // Every error, in order. An entry ending in "*" only has to start the message (for the
    // parser's own wording after our position).
    std::vector<std::string> errors;
};

// The order of the expected errors matters. Sections are checked in the loader's own order and not
// by file name, so stages.json is reported before lootboxes.json. Within an entry the loader's
// field order counts, not the text's: a bad icon is named before a bad coolDownTurns that is
// written ahead of it. Checks that need the game section come after it, so an unknown
// requirementCurrency follows the errors of game.json.
std::vector<BrokenCase> BrokenCases() {
    // Each row starts from this one pack. It can be const because With copies it before changing a
    // file, so no row sees the change of another.
    const Files base = BasePack();
    return {
        {"malformed JSON gives the line and column",
         With(base, "heroes.json", "{\"heroes\": [\n  {\"id\": \"KNIGHT\",,}\n]}"),
         {"heroes.json: line 2, column 19: malformed JSON: *"}},
        {"text that is not UTF-8 is malformed JSON",
         With(base, "heroes.json", "{\"heroes\": [{\"id\": \"KN\xff\xfeIGHT\"}]}"),
         {"heroes.json: line 1, column 23: malformed JSON: *"}},
        {"a number beyond any float is malformed JSON",
         With(base, "tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 1e400}]})"),
         {"tiers.json: malformed JSON: *"}},
        {"a whole number beyond 32 bits",
         With(base, "tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 3000000000}]})"),
         {"tiers.json: /tiers/0 (T)/maxLevel: 3000000000 does not fit a 32-bit whole number"}},
        {"a wrong type",
         With(base, "skills.json",
              R"({"skills": [{"id": "BASH", "title": 5, "coolDownTurns": 1.5, "icon": [1]}]})"),
         {"skills.json: /skills/0 (BASH)/title: expected a text, got a whole number",
          "skills.json: /skills/0 (BASH)/icon: expected an object, got a list",
          "skills.json: /skills/0 (BASH)/coolDownTurns: expected a whole number, got a decimal number"}},
        {"a file that is not an object of sections",
         With(base, "helpers.json", "[1, 2]"),
         {"helpers.json: a content file holds an object of sections, got a list"}},
        {"an entry without an id",
         With(base, "tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 10}, {"maxLevel": 5}]})"),
         {"tiers.json: /tiers/1: missing field \"id\" of the tier"}},
        {"an entry with an empty id",
         With(base, "tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 10}, {"id": ""}]})"),
         {"tiers.json: /tiers/1/id: an id is a non-empty text, got an empty text"}},
        {"unknown references of every kind",
         With(With(base, "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "model": "m", "skills": ["fire_bolt"],
              "attackAnimations": ["swing"],
              "evolveInfo": {"evolveItem": "KNIGHT_PLUS",
                             "requiredMaterials": [{"item": "SHARD", "amount": 2}]}},
             {"id": "SLIME", "itemTier": "GOLD", "model": "m"}]})"),
              "stages.json", R"({"stages": [{"id": "S1", "environment": "moon",
                 "waves": [{"foes": [{"character": "DRAGON", "level": 3}]}],
                 "rewardItems": [{"item": "LOOT", "amount": 1, "randomRate": 0.5}],
                 "unlockStages": ["S9"]}]})"),
         {"heroes.json: /heroes/0 (KNIGHT)/attackAnimations/0: unknown attack animation \"swing\"",
          "heroes.json: /heroes/0 (KNIGHT)/skills/0: unknown skill \"fire_bolt\"",
          "heroes.json: /heroes/0 (KNIGHT)/evolveInfo/requiredMaterials/0/item: unknown item \"SHARD\"",
          "heroes.json: /heroes/0 (KNIGHT)/evolveInfo/evolveItem: unknown hero \"KNIGHT_PLUS\"",
          "heroes.json: /heroes/1 (SLIME)/itemTier: unknown tier \"GOLD\"",
          "stages.json: /stages/0 (S1)/rewardItems/0/item: unknown item \"LOOT\"",
          "stages.json: /stages/0 (S1)/unlockStages/0: unknown stage \"S9\"",
          "stages.json: /stages/0 (S1)/environment: unknown environment \"moon\"",
          "stages.json: /stages/0 (S1)/waves/0/foes/0/character: unknown hero \"DRAGON\""}},
        {"a reference to a definition of the wrong kind",
         With(With(base, "equipment.json",
                   R"({"equipment": [{"id": "SWORD", "itemTier": "T",
                       "evolveInfo": {"evolveItem": "KNIGHT"}}]})"),
              "game.json", R"({"game": {"startCharacters": ["SWORD"], "unlockStages": ["S1"]}})"),
         {"equipment.json: /equipment/0 (SWORD)/evolveInfo/evolveItem: \"KNIGHT\" is not a piece of "
          "equipment",
          "game.json: /game/startCharacters/0: \"SWORD\" is not a hero"}},
        {"impossible values",
         With(With(base, "tiers.json",
                   R"({"tiers": [{"id": "T", "maxLevel": -1, "evolvePrice": -5,
                                  "sellPriceTable": [-10, 100, 1], "expTable": [1, 2, -0.5]}]})"),
              "stages.json", R"({"stages": [{"id": "S1", "requireStamina": -1,
                  "randomSoftCurrencyMinAmount": 50, "randomSoftCurrencyMaxAmount": 10,
                  "waves": [{"foes": [{"character": "SLIME", "level": 0}]}],
                  "rewardItems": [{"item": "SLIME", "amount": 0, "randomRate": 1.5}]}]})"),
         {"tiers.json: /tiers/0 (T)/maxLevel: -1 is out of range: an item tier allows at least level 1",
          "tiers.json: /tiers/0 (T)/expTable/growth: -0.5 is out of range: growth cannot be negative",
          "tiers.json: /tiers/0 (T)/sellPriceTable/minValue: -10 is out of range: this table cannot "
          "go below 0",
          "tiers.json: /tiers/0 (T)/evolvePrice: -5 is out of range: a price cannot be negative",
          "stages.json: /stages/0 (S1)/requireStamina: -1 is out of range: a cost cannot be negative",
          "stages.json: /stages/0 (S1)/randomSoftCurrencyMaxAmount: the maximum (10) is below the "
          "minimum (50)",
          "stages.json: /stages/0 (S1)/rewardItems/0/amount: 0 is out of range: an amount is at least 1",
          "stages.json: /stages/0 (S1)/rewardItems/0/randomRate: 1.5 is out of range: a chance is "
          "between 0 and 1",
          "stages.json: /stages/0 (S1)/waves/0/foes/0/level: 0 is out of range: a foe is at least "
          "level 1"}},
        // Each of these once stalled or spun a battle: a foe without hp never falls (nor does
        // anyone notice it is dead), a critical rate of 1e30 saturates every hit.
        {"levels below 1, heroes without hp, chances and damage rates out of range",
         With(With(With(With(With(base, "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "model": "m", "attributes": {"hp": [0, 100, 1]}},
             {"id": "SLIME", "itemTier": "T", "model": "m", "attributes": {"hp": [1, -1, 1]}}]})"),
              "equipment.json", R"({"equipment": [{"id": "RING", "itemTier": "T",
                  "extraAttributes": {"critChance": 1.5, "critDamageRate": 1e30,
                                      "blockChance": -0.1, "blockDamageRate": -1}}]})"),
              "stages.json", R"({"stages": [{"id": "S1",
                  "waves": [{"foes": [{"character": "SLIME", "level": -5}]}]}]})"),
              "helpers.json", R"({"helpers": [{"profileName": "Pim", "level": 0,
                  "mainCharacter": "KNIGHT", "mainCharacterLevel": -5}]})"),
              "game.json", R"({"game": {"unlockStages": ["S1"], "maxBattleTurns": 0,
                  "characterBaseAttributes": {"critDamageRate": 101}}})"),
         {"heroes.json: /heroes/0 (KNIGHT)/attributes/hp/minValue: 0 is out of range: a hero needs at "
          "least 1 hp",
          "heroes.json: /heroes/1 (SLIME)/attributes/hp/maxValue: -1 is out of range: a hero needs at "
          "least 1 hp",
          "equipment.json: /equipment/0 (RING)/extraAttributes/critChance: 1.5 is out of range: a chance "
          "is between 0 and 1",
          "equipment.json: /equipment/0 (RING)/extraAttributes/critDamageRate: 1e+30 is out of range: a "
          "damage rate is between 0 and 100",
          "equipment.json: /equipment/0 (RING)/extraAttributes/blockChance: -0.1 is out of range: a "
          "chance is between 0 and 1",
          "equipment.json: /equipment/0 (RING)/extraAttributes/blockDamageRate: -1 is out of range: a "
          "damage rate is between 0 and 100",
          "stages.json: /stages/0 (S1)/waves/0/foes/0/level: -5 is out of range: a foe is at least "
          "level 1",
          "helpers.json: /helpers/0/level: 0 is out of range: a player is at least level 1",
          "helpers.json: /helpers/0/mainCharacterLevel: -5 is out of range: a character is at "
          "least level 1",
          "game.json: /game/characterBaseAttributes/critDamageRate: 101 is out of range: a "
          "damage rate is between 0 and 100",
          "game.json: /game/maxBattleTurns: 0 is out of range: a battle lasts at least 1 turn"}},
        {"daily quests that could never be counted or paid",
         With(base, "game.json", R"({"game": {"unlockStages": ["S1"], "dailyQuests": {"dayTurnHour": 24,
             "quests": [{"id": "LOGIN_CALENDAR", "kind": "WinBattles"},
                        {"id": "Q", "kind": "Sleep", "target": 0,
                         "rewardCurrencies": [{"currency": "RUBY", "amount": 5}]},
                        {"id": "Q", "kind": "WinBattles"}, {"kind": "WinBattles"}],
             "loginCalendar": [{"rewardCurrencies": [{"currency": "GEM", "amount": 0}]}]}}})"),
         {"game.json: /game/dailyQuests/dayTurnHour: 24 is out of range: an hour of the day is 0 to 23",
          "game.json: /game/dailyQuests/quests/0 (LOGIN_CALENDAR)/id: the quest id \"LOGIN_CALENDAR\" is "
          "taken by the login calendar",
          "game.json: /game/dailyQuests/quests/1 (Q)/kind: unknown value \"Sleep\" (one of: WinBattles, "
          "ClearStageThreeStars, LevelUpItems, EvolveItems, OpenLootBoxes, PlayBattles)",
          "game.json: /game/dailyQuests/quests/1 (Q)/target: 0 is out of range: a quest asks for at least 1",
          "game.json: /game/dailyQuests/quests/3: missing field \"id\"",
          "game.json: /game/dailyQuests/loginCalendar/0/rewardCurrencies/0/amount: 0 is out of range: an "
          "amount is at least 1",
          "game.json: /game/dailyQuests/quests/1 (Q)/rewardCurrencies/0/currency: unknown currency \"RUBY\""}},
        {"a stack below 1, a hero without a model, a bad icon",
         With(base, "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "maxStack": 0, "model": "",
              "icon": {"id": "k", "color": "red", "glyph": "x"}},
             {"id": "SLIME", "itemTier": "T"}]})"),
         {"heroes.json: /heroes/0 (KNIGHT)/icon/color: colour \"red\" is not #RRGGBB",
          "heroes.json: /heroes/0 (KNIGHT)/maxStack: 0 is out of range: a stack holds at least 1",
          "heroes.json: /heroes/0 (KNIGHT)/model: a hero needs a battle model",
          "heroes.json: /heroes/1 (SLIME): missing field \"model\""}},
        {"stages whose waves could never be filled",
         With(base, "stages.json", R"({"stages": [
             {"id": "S1", "waves": []},
             {"id": "S2"},
             {"id": "S3", "waves": [{"useRandomFoes": true}, {"foes": [null]}],
              "randomFoes": [{"foes": [], "randomWeight": 1}]},
             {"id": "S4", "waves": [{"foes": []}]}]})"),
         {"stages.json: /stages/0 (S1)/waves: a stage needs at least one wave",
          "stages.json: /stages/1 (S2): missing field \"waves\": a stage needs at least one wave",
          "stages.json: /stages/2 (S3)/randomFoes/0: a foe group needs at least one foe",
          "stages.json: /stages/2 (S3)/waves/1: the wave has only empty slots",
          "stages.json: /stages/3 (S4)/waves/0: the wave takes a random foe group but the stage has no "
          "randomFoes"}},
        {"enumerations by unknown name or number",
         With(base, "skills.json",
              R"({"skills": [{"id": "BASH", "usageScope": "Friends",
                  "attacks": [{"attackScope": 9}], "buffs": [{"buffScope": true}]}]})"),
         {"skills.json: /skills/0 (BASH)/usageScope: unknown value \"Friends\" (one of: Self, Ally, "
          "Enemy, All)",
          "skills.json: /skills/0 (BASH)/attacks/0/attackScope: no value numbered 9 (one of: *",
          "skills.json: /skills/0 (BASH)/buffs/0/buffScope: expected a name (one of: *"}},
        {"loot boxes that cannot be bought or give nothing, game settings out of range",
         With(With(base, "lootboxes.json",
                   R"({"lootBoxes": [{"id": "B1", "lootboxPacks": [{"openAmount": 0}]},
                                     {"id": "B2", "lootboxPacks": [], "lootboxRewards": []}]})"),
              "game.json", R"({"game": {"unlockStages": ["S1"], "revivePrice": -5,
                  "stageFormations": [], "minAtkVaryRate": 0.2, "maxAtkVaryRate": 0.1,
                  "stageStamina": {"recoverDuration": 0}}})"),
         {"lootboxes.json: /lootBoxes/0 (B1)/lootboxPacks/0/openAmount: 0 is out of range: a pack "
          "opens 1 to 100 rewards",
          "lootboxes.json: /lootBoxes/0 (B1): a loot box needs at least one reward",
          "lootboxes.json: /lootBoxes/1 (B2)/lootboxPacks: a loot box needs at least one pack to be "
          "bought",
          "lootboxes.json: /lootBoxes/1 (B2)/lootboxRewards: a loot box needs at least one reward",
          "game.json: /game/stageStamina/recoverDuration: 0 is out of range: one point takes at "
          "least 1 unit to recover",
          "game.json: /game/stageFormations: at least one formation is needed",
          "game.json: /game/revivePrice: -5 is out of range: a price cannot be negative",
          "game.json: /game/maxAtkVaryRate: maxAtkVaryRate is below minAtkVaryRate"}},
        {"rows, threat and elements that cannot be",
         With(With(With(base, "skills.json",
                        R"({"skills": [{"id": "BASH", "buffs": [{"threat": -1}]}]})"),
                   "stages.json", R"({"stages": [{"id": "S1",
                       "waves": [{"foes": [{"character": "SLIME", "level": 1, "row": "middle"}]}]}]})"),
              "game.json", R"({"game": {"unlockStages": ["S1"],
                  "stageFormations": [{"id": "F", "rows": ["front", "side"]}],
                  "rowThreat": {"front": -2},
                  "elements": [{"id": "FIRE"}],
                  "elementAdvantages": [{"attacker": "FIRE", "defender": "ICE"},
                                        {"attacker": "FIRE", "defender": "FIRE", "damageRate": 0}]}})"),
         {"skills.json: /skills/0 (BASH)/buffs/0/threat: -1 is out of range: a threat is between 0 "
          "and 1000000",
          "stages.json: /stages/0 (S1)/waves/0/foes/0/row: unknown value \"middle\" (one of: front, "
          "back)",
          "game.json: /game/stageFormations/0 (F)/rows/1: a row is \"front\" or \"back\"",
          "game.json: /game/rowThreat/front: -2 is out of range: a threat is between 0 and 1000000",
          "game.json: /game/elementAdvantages/0/defender: no element \"ICE\" in the game's elements",
          "game.json: /game/elementAdvantages/1/damageRate: 0 is out of range: a rate is between "
          "0.01 and 100"}},
        // The maximum left out is its default of 0, below the minimum given.
        {"a damage variation given only as a minimum above 0",
         With(base, "game.json", R"({"game": {"unlockStages": ["S1"], "minAtkVaryRate": 0.2}})"),
         {"game.json: /game/maxAtkVaryRate: maxAtkVaryRate is below minAtkVaryRate"}},
        {"texts longer than a card holds, a purchase opening endless rewards, nothing weighed",
         With(With(base, "lootboxes.json",
                   R"({"lootBoxes": [{"id": "BOX", "title": ")" + std::string(201, 'x') +
                       R"(", "description": ")" + std::string(2001, 'x') +
                       R"(", "lootboxPacks": [{"openAmount": 100}, {"openAmount": 2000000000}],
                       "lootboxRewards": [{"item": "KNIGHT", "amount": 1},
                                          {"item": "SLIME", "amount": 1, "randomWeight": -2}]},
                      {"id": "ONE", "title": ")" + [] {
                          // 200 characters of two bytes each: characters are counted, not bytes.
                          std::string title;
                          // Two hundred letters sit exactly on the limit and take 400 bytes in
                          // UTF-8, so a check that counted bytes would refuse this title. The
                          // expected errors name only the box BOX, whose title is 201 characters
                          // long, which shows that 200 still passes.
                          for (int i = 0; i < 200; ++i) title += "\u00e9";
                          // The box ONE also has a single reward without a randomWeight and gets
                          // no error for it. BOX has two rewards weighing 0 and -2 and is refused,
                          // so the rule that something must weigh more than 0 does not touch a box
                          // with one reward.
                          return title;
                      }() + R"(", "lootboxPacks": [{}],
                       "lootboxRewards": [{"item": "KNIGHT", "amount": 1}]}]})"),
              "stages.json", R"({"stages": [{"id": "S1", "chapterTitle": ")" +
                                 std::string(201, 'c') + R"(",
                  "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]}]})"),
         {"stages.json: /stages/0 (S1)/chapterTitle: a text of at most 200 characters, got 201",
          "lootboxes.json: /lootBoxes/0 (BOX)/title: a text of at most 200 characters, got 201",
          "lootboxes.json: /lootBoxes/0 (BOX)/description: a text of at most 2000 characters, "
          "got 2001",
          "lootboxes.json: /lootBoxes/0 (BOX)/lootboxPacks/1/openAmount: 2000000000 is out of "
          "range: a pack opens 1 to 100 rewards",
          "lootboxes.json: /lootBoxes/0 (BOX)/lootboxRewards: every reward weighs 0 (a negative "
          "weight counts as 0): none can be drawn by its chance; give at least one a randomWeight "
          "above 0"}},
        // A guarantee the box cannot keep would leave the forced draw nothing to pick.
        {"guarantees of a tier the box cannot give, or within no draws",
         With(With(base, "tiers.json",
                   R"({"tiers": [{"id": "T", "maxLevel": 10, "expTable": [10, 100, 1]},
                                 {"id": "T2", "maxLevel": 10}]})"),
              "lootboxes.json",
              R"({"lootBoxes": [
                  {"id": "B1", "lootboxPacks": [{}], "guarantee": {"tier": "T", "within": 0},
                   "lootboxRewards": [{"item": "KNIGHT", "amount": 1, "randomWeight": 1}]},
                  {"id": "B2", "lootboxPacks": [{}], "guarantee": {"tier": "T2", "within": 10},
                   "lootboxRewards": [{"item": "KNIGHT", "amount": 1, "randomWeight": 1}]},
                  {"id": "B3", "lootboxPacks": [{}], "guarantee": {"within": 10},
                   "lootboxRewards": [{"item": "KNIGHT", "amount": 1, "randomWeight": 1}]},
                  {"id": "B4", "lootboxPacks": [{}], "guarantee": 10,
                   "lootboxRewards": [{"item": "KNIGHT", "amount": 1, "randomWeight": 1}]}]})"),
         {"lootboxes.json: /lootBoxes/0 (B1)/guarantee/within: 0 is out of range: a guarantee "
          "comes within at least 1 draw",
          "lootboxes.json: /lootBoxes/1 (B2)/guarantee/tier: no reward of this box is of tier "
          "\"T2\" with a randomWeight above 0: the box cannot give what it guarantees",
          "lootboxes.json: /lootBoxes/2 (B3)/guarantee: missing field \"tier\"*",
          "lootboxes.json: /lootBoxes/3 (B4)/guarantee: expected an object*"}},
        {"a block chance with nothing to divide a blocked hit by",
         With(base, "equipment.json",
              R"({"equipment": [{"id": "SHIELD", "itemTier": "T",
                                 "extraAttributes": {"blockChance": 0.2}}]})"),
         {"game.json: /game/characterBaseAttributes: blockDamageRate must be above 0 when "
          "anything gives a block chance (a blocked hit is divided by it)"}},
        {"currencies the game does not have, or no currency at all",
         With(With(With(base, "lootboxes.json",
                         R"({"lootBoxes": [{"id": "BOX", "requirementCurrency": "STARS",
                             "lootboxPacks": [{"price": 1}],
                             "lootboxRewards": [{"item": "KNIGHT", "amount": 1}]}]})"),
                    "packages.json",
                    R"({"packages": [{"id": "P", "productId": "p",
                        "rewardCurrencies": [{"amount": 2}, {"currency": "", "amount": 1},
                                             {"currency": "STAR", "amount": 0}]}]})"),
              "game.json",
              R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
                  "currencies": [{"id": "STAR", "showInHeader": "yes"}]}})"),
         {"packages.json: /packages/0 (P)/rewardCurrencies/0: missing field \"currency\"*",
          "packages.json: /packages/0 (P)/rewardCurrencies/1/currency: a currency id cannot be empty",
          "packages.json: /packages/0 (P)/rewardCurrencies/2/amount: 0 is out of range: an amount is at "
          "least 1",
          "game.json: /game/currencies/0 (STAR)/showInHeader: expected true or false, got a text",
          "lootboxes.json: /lootBoxes/0 (BOX)/requirementCurrency: unknown currency \"STARS\"; did "
          "you mean \"STAR\"?"}},
        {"star goals past three, unknown, or without their turns; star chests twice or unnamed",
         With(With(base, "stages.json",
                   R"({"stages": [{"id": "S1", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}],
                       "starGoals": [{"goal": "Win"}, {"goal": "Fast"}, {"goal": "WithinTurns"},
                                     {"goal": "WithinTurns", "turns": 0}, {"goal": "LoseNoHero"},
                                     {"goal": "WithinTurns", "turns": 9}, {"goal": "Win"},
                                     {"goal": "WithRole"}]}]})"),
              "game.json",
              R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
                  "starChests": [{"id": "A", "chapter": "1", "stars": 2}, {"id": "A", "chapter": "1", "stars": 3},
                                 {"id": "B,C", "chapter": "1", "stars": 1}, {"id": "D", "chapter": "1", "stars": 0},
                                 {"id": "E", "stars": 1}]}})"),
         {"stages.json: /stages/0 (S1)/starGoals/1/goal: *",
          "stages.json: /stages/0 (S1)/starGoals/2: missing field \"turns\"*",
          "stages.json: /stages/0 (S1)/starGoals/3/turns: 0 is out of range: a battle lasts at least 1 turn",
          "stages.json: /stages/0 (S1)/starGoals/6: a stage has at most 3 star goals",
          "stages.json: /stages/0 (S1)/starGoals/7: missing field \"role\"*",
          "game.json: /game/starChests/1 (A)/id: star chest \"A\" is listed twice",
          "game.json: /game/starChests/2 (B,C)/id: a star chest's id is not empty and holds no comma",
          "game.json: /game/starChests/3 (D)/stars: 0 is out of range: a chest needs at least 1 star",
          "game.json: /game/starChests/4 (E): missing field \"chapter\"*"}},
        {"the game settings given twice",
         With(base, "more.json", R"({"game": {}})"),
         {"more.json: /game: the game settings are given twice (first in game.json)"}},
        {"an empty pack", {}, {"(pack): no content files (*.json)"}},
        {"a misspelt required field is named with the field it has",
         With(base, "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "model": "m_knight", "skills": ["BASH"]},
             {"Id": "SLIME", "itemTier": "T", "model": "m_slime"},
             {"id": "ORC", "itemTier": "T", "modl": "m_orc"}]})"),
         {"heroes.json: /heroes/1: missing field \"id\" of the hero; did you mean \"Id\"?",
          "heroes.json: /heroes/2 (ORC): missing field \"model\"; did you mean \"modl\"?",
          "stages.json: /stages/0 (S1)/waves/0/foes/0/character: unknown hero \"SLIME\""}},
        {"a syntax error in one file gives no warnings about the others (game.json)",
         With(base, "game.json", R"({"game": {"unlockStages": ["S1"],}})"),
         {"game.json: line 1, column 34: malformed JSON: *"}},
    };
}

// Runs every row through the same three demands: the load fails, no database comes back, and the
// errors match in number, order and text. A pack with errors therefore never yields a partly
// filled database that a caller could use by mistake.
TEST(ContentLoader, BrokenPacksReportEveryErrorWithFileAndPathAndLoadNothing) {
    for (const BrokenCase& c : BrokenCases()) {
        // Adds the row's name to any failure inside this pass of the loop, since the line number
        // alone would be the same for every row.
        SCOPED_TRACE(c.name);
        const ContentLoadResult result = Load(c.files);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.database, nullptr);
        const std::vector<std::string> actual = Texts(result.errors);
        // Built as matchers and not as plain strings, because a row may mix messages that are
        // compared in full with others that are compared only by their beginning.
        std::vector<::testing::Matcher<std::string>> expected;
        for (const std::string& e : c.errors) {
            // The test for an empty string comes first because back() on one is undefined. A star
            // at the end is always taken as the mark for a prefix, so a message that really ended
            // in a star could not be written in full in the table.
            if (!e.empty() && e.back() == '*') {
                // Drops the star and matches the rest as a beginning: "tiers.json: malformed JSON:
                // *" accepts whatever the parser says after the second colon. The file, the
                // position and our own wording are still checked to the letter.
                expected.push_back(::testing::StartsWith(e.substr(0, e.size() - 1)));
            } else {
                // Compares the whole message, so a suggestion such as "; did you mean ..." that is
                // added or lost at the end fails the row.
                expected.push_back(::testing::Eq(e));
            }
        }
        // Demands the same count and order. For an unreadable heroes.json this already proves that
        // no unknown hero error about SLIME follows from stages.json, because the row lists the
        // parse error alone.
        EXPECT_THAT(actual, ::testing::ElementsAreArray(expected));
        // What an unreadable file held is missing from the pack; warnings that follow from that
        // would blame files that are fine.
        if (actual.size() == 1 && actual[0].find("malformed JSON") != std::string::npos) {
            // The comparison above covers follow-on errors; this covers follow-on warnings. It
            // applies only when the parse error is the single error of the row, which is the case
            // for each of the malformed JSON rows.
            EXPECT_THAT(Texts(result.warnings), ::testing::IsEmpty());
        }
    }
}

// A value of the wrong kind must be named by its kind without walking into it. The nested lists
// are put in two places, once where a text belongs and once where an object of a list belongs.
// Code that recursed once per level, in parsing, checking or freeing, could run out of stack at
// this depth.
TEST(ContentLoader, ADeeplyNestedValueIsReportedNotFollowed) {
    // As many closing as opening brackets, 100000 of each, so the text is well-formed JSON.
    // Unbalanced brackets would end in a malformed JSON error and never reach the type checks this
    // test is about.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The second copy sits inside two further brackets: the outer one is the attacks list itself
    // and the inner one is its entry 0. That is why the error names attacks/0 and expects an
    // object there, while the first copy is reported at title itself.
    const ContentLoadResult result = Load(With(
        BasePack(), "skills.json",
        R"({"skills": [{"id": "BASH", "title": )" + deep + R"(, "attacks": [[)" + deep + "]]}]}"));
    EXPECT_FALSE(result.Ok());
    // Two errors and nothing more: neither message quotes the value, and no error comes from a
    // deeper level.
    EXPECT_THAT(Texts(result.errors),
                ::testing::ElementsAre("skills.json: /skills/0 (BASH)/title: expected a text, got a list",
                                       "skills.json: /skills/0 (BASH)/attacks/0: expected an object, got "
                                       "a list"));
}

// Covers four ways to repeat an id: twice in one section, across heroes and equipment, in the
// stages, and in the formations of the game settings. All of them leave the load standing, and the
// warnings for items and stages also tell where the first definition is.
TEST(ContentLoader, DuplicatesAreWarningsAndTheFirstDefinitionWins) {
    Files files = BasePack();
    files["heroes.json"] = R"({"heroes": [
        {"id": "KNIGHT", "title": "First", "itemTier": "T", "model": "m"},
        {"id": "SLIME", "itemTier": "T", "model": "m"},
        {"id": "KNIGHT", "title": "Second", "itemTier": "T", "model": "m"}]})";
    // Heroes and equipment share one set of item ids, so this SLIME clashes with the hero. The
    // hero wins although equipment.json sorts before heroes.json, because the heroes section is
    // read before the equipment section whatever the files are called.
    files["equipment.json"] = R"({"equipment": [{"id": "SLIME", "itemTier": "T"}]})";
    files["stages.json"] = R"({"stages": [
        {"id": "S1", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]},
        {"id": "S1", "waves": [{"foes": [{"character": "KNIGHT", "level": 1}]}]}]})";
    // The game section replaces that of the base pack, so startCharacters is left out here too,
    // which the loader accepts.
    files["game.json"] = R"({"game": {"unlockStages": ["S1"], "stageFormations": [
        {"id": "F"}, {"id": "F"}]}})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre(
                    "heroes.json: /heroes/2 (KNIGHT)/id: duplicate item id \"KNIGHT\" (first at "
                    "heroes.json: /heroes/0 (KNIGHT)/id); the first one is used",
                    "equipment.json: /equipment/0 (SLIME)/id: duplicate item id \"SLIME\" (first at "
                    "heroes.json: /heroes/1 (SLIME)/id); the first one is used",
                    "stages.json: /stages/1 (S1)/id: duplicate stage id \"S1\" (first at stages.json: "
                    "/stages/0 (S1)/id); the first one is used",
                    "game.json: /game/stageFormations/1 (F)/id: duplicate formation id \"F\"; the "
                    "first one is used"));
    // A reference into result, so result has to stay alive for as long as db is used; here both
    // last until the end of the test.
    const GameDatabase& db = *result.database;
    EXPECT_EQ(db.Items().Get("KNIGHT")->title, "First");
    // The cast succeeds only for a hero, so it shows that the entry kept under SLIME is not the
    // piece of equipment with the same id.
    EXPECT_NE(dynamic_cast<const CharacterItem*>(db.Items().Get("SLIME")), nullptr);
    // References resolve to the first definition too: the stage the game unlocks is the first S1.
    EXPECT_EQ(db.unlockStages.front(), db.Stages().Get("S1"));
    // One formation and not four: the repeated F is dropped, and a list given in the pack takes
    // the place of the three default formations that a pack without stageFormations gets.
    EXPECT_EQ(db.Formations().Size(), 1u);
}

// Brings five warnings into one load. The two from extra.json come first although the file has no
// usable content, since unknown sections are found before the entries of any section are checked.
// S1 unlocks S2, so only S3 is left without a way to it.
TEST(ContentLoader, WarningsForNegativeWeightsUnknownFieldsAndUnreachableStages) {
    Files files = BasePack();
    files["stages.json"] = R"({"stages": [
        {"id": "S1", "waves": [{"useRandomFoes": true}], "unlockStages": ["S2"], "colour": "red",
         "randomFoes": [{"foes": [{"character": "SLIME", "level": 1}], "randomWeight": -3},
                        {"foes": [{"character": "KNIGHT", "level": 2}], "randomWeight": 1}]},
        {"id": "S2", "waves": [{"foes": [{"character": "SLIME", "level": 2}]}]},
        {"id": "S3", "waves": [{"foes": [{"character": "SLIME", "level": 3}]}]}]})";
    // One misspelt section gives two warnings: the section is unknown, and with it ignored the
    // file holds nothing at all.
    files["extra.json"] = R"({"heros": []})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre(
                    ::testing::StartsWith("extra.json: /heros: unknown section \"heros\""),
                    "extra.json: the file holds no content section",
                    "stages.json: /stages/0 (S1)/randomFoes/0/randomWeight: negative weight -3 is "
                    "treated as 0 (never picked)",
                    "stages.json: /stages/0 (S1)/colour: unknown field \"colour\" (ignored)",
                    "stages.json: /stages/2 (S3): stage \"S3\" is not reached by any unlock chain from "
                    "the game's unlockStages"));
    // The stage is fetched through its base type here, and RandomFoes and randomFoes are reached
    // through Stage, so the cast must succeed before the draws below.
    const auto* stage = dynamic_cast<const Stage*>(result.database->Stages().Get("S1"));
    ASSERT_NE(stage, nullptr);
    // Seeding makes a failing run repeatable. The expected outcome does not depend on the seed,
    // because only one group has any weight.
    engine::Random::Seed(7);
    for (int draw = 0; draw < 50; ++draw) {
        // The weights -3 and 1 count as 0 and 1, so every draw must land on the second group.
        // Adding the weights as written would give a total of -2, and a draw against that has no
        // sensible result. Comparing addresses shows that the stage returns its own entry.
        ASSERT_EQ(stage->RandomFoes(engine::Random::Gameplay()), &stage->randomFoes[1]);
    }
}

// Skills that load but cannot do what they were written for: each warned about where the fix
// goes. The last cases are the forms that work and must stay quiet.
TEST(ContentLoader, SkillsThatCannotWorkAreWarnedAboutAtTheirPath) {
    // The path of each warning leads to the place to edit. A buff without applyChance is named as
    // a whole, since there is no field to point at; a buff that writes applyChance as 0 is named
    // at that field. An attack written as {} strikes the selected target by default, which for an
    // Ally skill is the friend, so it gets the same warning as one that says so.
    const struct {
        const char* name;
        // The text that goes between the brackets of the skills list. It may hold more than one
        // entry: the last case has BASH and MEND separated by a comma.
        const char* skill;
        // The complete list of warnings in order. A case with none listed must load without any,
        // so it guards against warning about skills that do work, such as a drain whose heal goes
        // to its user.
        std::vector<std::string> warnings;
    } cases[] = {
        {"an Ally skill that only strikes",
         R"({"id": "BASH", "usageScope": "Ally", "attacks": [{"attackScope": "SelectedTarget"}]})",
         {"skills.json: /skills/0 (BASH)/usageScope: an Ally skill is aimed at a friend, yet it "
          "only strikes (attacks and no buff); make it an Enemy skill, or give it a buff for its "
          "target"}},
        {"an Ally skill whose attack strikes the friend it is aimed at",
         R"({"id": "BASH", "usageScope": "Ally", "attacks": [{"attackScope": "AllEnemies"}, {}],
             "buffs": [{"applyChance": 1, "mAtkHealRate": 0.2, "buffScope": "SelectedTarget"}]})",
         {"skills.json: /skills/0 (BASH)/attacks/1: an Ally skill's target is a friend, and this "
          "attack strikes it; strike random or all enemies instead"}},
        {"an Enemy skill whose heal reaches foes",
         R"({"id": "BASH", "usageScope": "Enemy", "attacks": [{"attackScope": "SelectedTarget"}],
             "buffs": [{"applyChance": 1, "mAtkHealRate": 0.2, "buffScope": "AllEnemies"}]})",
         {"skills.json: /skills/0 (BASH)/buffs/0/buffScope: an Enemy skill's buff that heals "
          "reaches foes and heals them; give it the Self or an allies' buffScope, or make the "
          "rates negative to poison"}},
        {"a buff with no chance, and one whose chance only falls",
         R"({"id": "BASH", "usageScope": "Self", "buffs": [{"buffScope": "Self"},
             {"applyChance": 0, "applyChanceIncreaseEachLevel": -0.1, "buffScope": "Self"}]})",
         {"skills.json: /skills/0 (BASH)/buffs/0: the buff can never apply: its applyChance is 0 "
          "at every level (1 applies it every time)",
          "skills.json: /skills/0 (BASH)/buffs/1/applyChance: the buff can never apply: its "
          "applyChance is 0 at every level (1 applies it every time)"}},
        {"a skill with no effect",
         R"({"id": "BASH", "usageScope": "Enemy", "attacks": [], "buffs": []})",
         {"skills.json: /skills/0 (BASH): the skill has no attack and no buff: using it does "
          "nothing"}},
        {"an Enemy drain heals its user, a chance that grows, an Ally heal",
         R"({"id": "BASH", "usageScope": "Enemy", "attacks": [{"attackScope": "SelectedTarget"}],
             "buffs": [{"applyChanceIncreaseEachLevel": 0.5, "pAtkHealRate": 0.3,
                        "buffScope": "Self"},
                       {"applyChance": 1, "pAtkHealRate": -0.1, "buffScope": "SelectedTarget"}]},
            {"id": "MEND", "usageScope": "Ally",
             "buffs": [{"applyChance": 1, "mAtkHealRate": 0.5, "buffScope": "SelectedTarget"}]})",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The skill is wrapped in its section here. Starting from std::string is needed because
        // two C string literals or pointers cannot be joined with a plus sign.
        const ContentLoadResult result = Load(
            With(BasePack(), "skills.json", std::string(R"({"skills": [)") + c.skill + "]}"));
        // None of these skills stops the load: they are well-formed and merely have no useful
        // effect, so the pack stays playable.
        ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
        EXPECT_THAT(Texts(result.warnings), ::testing::ElementsAreArray(c.warnings));
    }
}

// An element the game does not list would take part in no advantage without a word.
TEST(ContentLoader, AHeroOfAnElementTheGameDoesNotListIsWarnedAbout) {
    // KNIGHT has a listed element and must stay quiet, while SLIME has the same letters in another
    // order. Here the unlisted element is only a warning; in elementAdvantages it is an error,
    // because an advantage without its element has no meaning, while a hero without one can still
    // fight.
    Files files = BasePack();
    files["heroes.json"] = R"({"heroes": [
        {"id": "KNIGHT", "itemTier": "T", "model": "m", "element": "FIRE"},
        {"id": "SLIME", "itemTier": "T", "model": "m", "element": "FIER"}]})";
    files["game.json"] = R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
        "elements": [{"id": "FIRE"}]}})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre("heroes.json: /heroes/1 (SLIME): element \"FIER\" is not one "
                                       "of the game's elements; it has no advantage either way"));
}

// Fixes how far a typed name may be from a known one before a suggestion would mislead. The limit
// grows with the length: "attirbutes" is two edits away in ten letters and passes, whereas "mp" is
// one edit away from "hp" in two letters, which is already half of the name.
TEST(ContentLoader, ClosestNameSuggestsOnlyNamesWithinAThirdOfTheLength) {
    // The list mixes lower case, capitals and a leading capital, so that a match which ignores
    // case must still return the name as it is spelled here and not as it was typed.
    const std::vector<std::string> known = {"attributes", "title", "hp", "Enemy", "SERAPHINE"};
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"atributes", "attributes"},  // one letter left out
        {"attirbutes", "attributes"},  // two swapped: two edits in ten letters
        {"HP", "hp"},                 // letter case alone is no distance
        {"enemi", "Enemy"},
        {"SERAPHIN", "SERAPHINE"},
        {"mp", ""},  // one edit in two letters is a different name
        {"colour", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ClosestName(c.typed, known), c.expected);
    }
    // DidYouMean turns the closest name into the ending that messages append, with its own leading
    // semicolon, so callers add it to a finished sentence without any joining of their own.
    EXPECT_EQ(DidYouMean("titl", known), "; did you mean \"title\"?");
    EXPECT_EQ(DidYouMean("title", {"title"}), "") << "a name is no suggestion for itself";
}

// The shown path carries ids for the reader, as in "/heroes/19 (SERAPHINE)", and Pointer() takes
// them out so the rest can be used as a JSON Pointer. Only a bracket that follows an index is
// removed: "/odd key (x)/1" keeps its bracket because it belongs to the key. An id may hold
// brackets itself, as in "1 (F (two))", and must vanish as a whole.
TEST(ContentLoader, APathGivesBackItsJsonPointerWithoutTheIds) {
    const struct {
        const char* path;
        const char* pointer;
    } cases[] = {
        {"/heroes/19 (SERAPHINE)/atributes", "/heroes/19/atributes"},
        {"/game/stageFormations/1 (F (two))/id", "/game/stageFormations/1/id"},
        {"/lootBoxes/0 (BOX)/lootboxRewards/2", "/lootBoxes/0/lootboxRewards/2"},
        {"/looks/models/0 (m_knight)", "/looks/models/0"},
        {"/heroes/3/skills/0", "/heroes/3/skills/0"},
        {"/odd key (x)/1", "/odd key (x)/1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The outer parentheses are required: the preprocessor does not group by braces, so the
        // commas between them would otherwise split the expression into several macro arguments.
        EXPECT_EQ((ContentMessage{"f.json", c.path, "r"}.Pointer()), c.pointer);
    }
}

// Every kind of unknown name: the message names the entry by its id beside its position and ends
// with the closest known name.
TEST(ContentLoader, UnknownNamesAreAnsweredWithTheClosestKnownName) {
    // Each case holds one wrong name of a different kind. SHIELDS is one letter from the equipment
    // SHIELD, yet gets no suggestion where a hero is wanted, because following it would only lead
    // to the next error. The section message lists every section in the order in which they are
    // read, so adding a section changes this text as well.
    const struct {
        const char* name;
        Files files;
        // One whole message, with its suggestion or without. It may be an error or a warning,
        // depending on the kind of name.
        std::string message;
    } cases[] = {
        {"a misspelt field",
         With(BasePack(), "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "model": "m_knight", "atributes": {"hp": [1, 9, 1]}},
             {"id": "SLIME", "itemTier": "T", "model": "m_slime"}]})"),
         "heroes.json: /heroes/0 (KNIGHT)/atributes: unknown field \"atributes\" (ignored); did "
         "you mean \"attributes\"?"},
        {"a misspelt field inside a field",
         With(BasePack(), "heroes.json", R"({"heroes": [
             {"id": "KNIGHT", "itemTier": "T", "model": "m_knight", "attributes": {"pAtak": 3}},
             {"id": "SLIME", "itemTier": "T", "model": "m_slime"}]})"),
         "heroes.json: /heroes/0 (KNIGHT)/attributes/pAtak: unknown field \"pAtak\" (ignored); did "
         "you mean \"pAtk\"?"},
        {"a misspelt section", With(BasePack(), "extra.json", R"({"heros": []})"),
         "extra.json: /heros: unknown section \"heros\" (ignored; sections are tiers, "
         "attackAnimations, castAnimations, environments, skills, heroes, equipment, stages, "
         "lootBoxes, packages, helpers, game, looks, sounds, languages); did you mean \"heroes\"?"},
        {"a misspelt enumeration value",
         With(BasePack(), "skills.json",
              R"({"skills": [{"id": "BASH", "usageScope": "enemi", "attacks": [{}]}]})"),
         "skills.json: /skills/0 (BASH)/usageScope: unknown value \"enemi\" (one of: Self, Ally, "
         "Enemy, All); did you mean \"Enemy\"?"},
        {"a misspelt id",
         With(BasePack(), "stages.json", R"({"stages": [
             {"id": "S1", "waves": [{"foes": [{"character": "SLIM", "level": 1}]}]}]})"),
         "stages.json: /stages/0 (S1)/waves/0/foes/0/character: unknown hero \"SLIM\"; did you "
         "mean \"SLIME\"?"},
        {"an id is suggested only from definitions of the wanted kind",
         With(With(BasePack(), "equipment.json",
                   R"({"equipment": [{"id": "SHIELD", "itemTier": "T"}]})"),
              "stages.json", R"({"stages": [
             {"id": "S1", "waves": [{"foes": [{"character": "SHIELDS", "level": 1}]}]}]})"),
         "stages.json: /stages/0 (S1)/waves/0/foes/0/character: unknown hero \"SHIELDS\""},
        {"a far name gets no suggestion",
         With(BasePack(), "skills.json",
              R"({"skills": [{"id": "BASH", "attacks": [{}], "fireball": 1}]})"),
         "skills.json: /skills/0 (BASH)/fireball: unknown field \"fireball\" (ignored)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentLoadResult result = Load(c.files);
        // Errors and warnings are put into one list, because a misspelt field or section is
        // ignored with a warning, while a misspelt id or enumeration value is an error. The table
        // then need not say which of the two it expects.
        std::vector<std::string> all = Texts(result.errors);
        for (const std::string& warning : Texts(result.warnings)) all.push_back(warning);
        // Contains, since some cases give further messages: the misspelt section also leaves its
        // file without content. The message is still compared in full, so an unwanted suggestion
        // at its end would fail the case.
        EXPECT_THAT(all, ::testing::Contains(c.message));
    }
}

// A stage's chapter is its own field, else the part of its number before "-"; positions take
// their shown names from the game section.
TEST(ContentLoader, ChaptersAndPositionTitles) {
    // Four stages for the four ways to get a chapter. S1 cuts "2-1" at the hyphen to "2", S2 has
    // the number "7" without a hyphen and keeps all of it, S3 has neither and falls back to its
    // id, and S4 names "forest", which takes precedence over its number "2-2". S1 unlocks the
    // other three so that each can be reached.
    Files files = BasePack();
    files["stages.json"] = R"({"stages": [
        {"id": "S1", "stageNumber": "2-1", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}],
         "unlockStages": ["S2", "S3", "S4"]},
        {"id": "S2", "stageNumber": "7", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]},
        {"id": "S3", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]},
        {"id": "S4", "stageNumber": "2-2", "chapter": "forest", "chapterTitle": "The Forest",
         "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]}]})";
    // Two faults of different weight in one list: a repeated position is only a warning, and a
    // position without a title is an error, since the title is the reason for the entry.
    files["game.json"] = R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
        "equipPositions": [{"id": "OFFHAND", "title": "Off-hand"}, {"id": "OFFHAND", "title": "Again"},
                           {"id": "RING"}]}})";
    const ContentLoadResult result = Load(files);
    ASSERT_FALSE(result.Ok());
    EXPECT_THAT(Texts(result.errors),
                ::testing::ElementsAre("game.json: /game/equipPositions/2 (RING): missing field \"title\""));
    // Warnings are reported even when the load fails, so an author sees both in one run. Contains
    // is used because this check is about one warning only.
    EXPECT_THAT(Texts(result.warnings),
                ::testing::Contains("game.json: /game/equipPositions/1 (OFFHAND)/id: duplicate equip "
                                    "position \"OFFHAND\"; the first title is used"));

    // The same pack with a sound list of positions. The stages written above are kept, so the
    // chapters can be checked now that a database comes back.
    files["game.json"] = R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
        "equipPositions": [{"id": "OFFHAND", "title": "Off-hand"}]}})";
    const ContentLoadResult loaded = Load(files);
    ASSERT_TRUE(loaded.Ok()) << ::testing::PrintToString(Texts(loaded.errors));
    const GameDatabase& db = *loaded.database;
    EXPECT_EQ(db.Stages().Get("S1")->ChapterId(), "2");
    EXPECT_EQ(db.Stages().Get("S2")->ChapterId(), "7");
    EXPECT_EQ(db.Stages().Get("S3")->ChapterId(), "S3") << "no number: the id";
    EXPECT_EQ(db.Stages().Get("S4")->ChapterId(), "forest");
    EXPECT_EQ(db.Stages().Get("S4")->chapterTitle, "The Forest");
    EXPECT_EQ(db.Stages().Get("S1")->chapterTitle, "");
    // Find gives a pointer that is null for an unknown position; the ASSERT ends the test before
    // the next line would dereference it.
    ASSERT_NE(db.equipPositionTitles.Find("OFFHAND"), nullptr);
    EXPECT_EQ(*db.equipPositionTitles.Find("OFFHAND"), "Off-hand");
}

// A level above the maximum is lowered and reported, while a level below 1 is an error in the
// table of broken packs. Both a foe and a helper's character are held to the maximum of their
// tier; the helper's own level is held to playerMaxLevel.
TEST(ContentLoader, LevelsAboveTheMaximumAreWarnedAboutAndStandAtTheMaximum) {
    Files files = BasePack();
    // One above the limit, the largest signed 32-bit number, and the limit itself. The third foe
    // must give no warning, which shows that the comparison is strict.
    files["stages.json"] = R"({"stages": [{"id": "S1", "waves": [{"foes": [
        {"character": "SLIME", "level": 11}, {"character": "SLIME", "level": 2147483647},
        {"character": "SLIME", "level": 10}]}]}]})";
    // Pim has both levels too high and gets one warning for each. Rowan stands exactly at
    // playerMaxLevel with a character of level 3 and gets none, so his numbers must come through
    // unchanged.
    files["helpers.json"] = R"({"helpers": [
        {"profileName": "Pim", "level": 2147483647, "mainCharacter": "KNIGHT",
         "mainCharacterLevel": 2147483647},
        {"profileName": "Rowan", "level": 20, "mainCharacter": "KNIGHT", "mainCharacterLevel": 3}]})";
    files["game.json"] = R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
        "playerMaxLevel": 20}})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(
        Texts(result.warnings),
        ::testing::ElementsAre(
            "stages.json: /stages/0 (S1)/waves/0/foes/0/level: level 11 is above the maximum level 10 "
            "of tier \"T\"; the foe stands at level 10",
            "stages.json: /stages/0 (S1)/waves/0/foes/1/level: level 2147483647 is above the maximum "
            "level 10 of tier \"T\"; the foe stands at level 10",
            "helpers.json: /helpers/0/mainCharacterLevel: level 2147483647 is above the maximum "
            "level 10 of tier \"T\"; the helper's character stands at level 10",
            "helpers.json: /helpers/0/level: level 2147483647 is above the game's playerMaxLevel "
            "20; the helper stands at level 20"));
    const GameDatabase& db = *result.database;
    const auto* stage = dynamic_cast<const Stage*>(db.Stages().Get("S1"));
    ASSERT_NE(stage, nullptr);
    // The lowered level is stored in the loaded stage, so whatever reads the stage later gets 10
    // and need not apply the limit again. The third foe was at 10 from the start.
    for (const StageFoe& foe : stage->waves.at(0).foes) EXPECT_EQ(foe.level, 10);
    // The entries of the helpers section end up in fakePlayers, in the order of the file. The
    // count is asserted first because the next lines index the list.
    ASSERT_EQ(db.fakePlayers.size(), 2u);
    EXPECT_EQ(db.fakePlayers[0].level, 20);
    EXPECT_EQ(db.fakePlayers[0].mainCharacterLevel, 10);
    EXPECT_EQ(db.fakePlayers[1].level, 20);
    EXPECT_EQ(db.fakePlayers[1].mainCharacterLevel, 3);
    EXPECT_EQ(db.maxBattleTurns, 300) << "the default when the game settings leave it out";
    EXPECT_TRUE(db.dailyQuests.quests.empty() && db.dailyQuests.loginCalendar.empty())
        << "a pack without daily quests has none";
}

// Only the table is left out here; the maximum level stays at 10. The pack still loads, so an
// author can begin with a bare tier and is told what it means for the levels of its items.
TEST(ContentLoader, ATierThatNeedsNoExperienceIsWarnedAbout) {
    // Without an experience table every level is passed at once: foes of this tier would all
    // stand at level 10 whatever their stage says.
    const auto result = Load(With(BasePack(), "tiers.json", R"({"tiers": [{"id": "T", "maxLevel": 10}]})"));
    ASSERT_TRUE(result.Ok());
    // S1 asks for a foe of level 1, yet the warning stands alone and at the tier: the cause is
    // reported once and not again for each foe or hero of that tier.
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre("tiers.json: /tiers/0 (T): the experience table needs no experience for "
                                       "any level, so every item of this tier is at level 10"));
}

// Pins the value each omitted field gets. Authors rely on these defaults by leaving fields out, so
// changing one in the loader silently changes existing packs; this test is where such a change
// shows.
TEST(ContentLoader, OmittedFieldsTakeTheirDefaults) {
    Files files = BasePack();
    // The pack gives a price only, and the reward gives no weight. A single reward may weigh 0, so
    // this box loads; with a second reward of weight 0 it would be refused because nothing could
    // be drawn by chance.
    files["lootboxes.json"] = R"({"lootBoxes": [{"id": "BOX", "lootboxPacks": [{"price": 10}],
        "lootboxRewards": [{"item": "KNIGHT", "amount": 1}]}]})";
    // The id and the productId differ on purpose: the package is looked up below by "com.x.pack",
    // so the productId is the key under which the database keeps it.
    files["packages.json"] = R"({"packages": [{"id": "PACK_ASSET", "productId": "com.x.pack"}]})";
    // An empty buff shows the defaults of a buff. It is worth a warning, because its chance of 0
    // means that it never applies, but this test only looks at the errors.
    files["skills.json"] = R"({"skills": [{"id": "BASH", "buffs": [{}]}]})";
    files["game.json"] = R"({"game": {"unlockStages": ["S1"]}})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    const GameDatabase& db = *result.database;

    const auto* knight = dynamic_cast<const CharacterItem*>(db.Items().Get("KNIGHT"));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->maxStack, 1);
    EXPECT_EQ(knight->Type(), "CharacterItem");
    EXPECT_FALSE(knight->useFixSellPrice);
    EXPECT_EQ(knight->attributes.hp.maxValue, 0);
    // A hero without evolveInfo has no item to evolve into, and that is answered with null.
    // Callers have to check for it.
    EXPECT_EQ(knight->evolveInfo.GetEvolveItem(), nullptr);

    // KNIGHT refers to BASH by its id in heroes.json, and here the reference already leads to the
    // loaded skill. at(0) throws on an empty list, so a lost reference fails the test at this
    // line.
    const auto* skill = dynamic_cast<const Skill*>(knight->skills.at(0));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->usageScope, SkillUsageScope::Self);
    ASSERT_EQ(skill->buffs.size(), 1u);
    EXPECT_EQ(skill->buffs[0].applyTurns, 1);
    // The default chance is 0 and not 1, so a buff has to state its chance to have any effect.
    // That is why the loader warns about buffs that leave it out.
    EXPECT_EQ(skill->buffs[0].applyChance, 0);
    EXPECT_EQ(skill->buffs[0].buffScope, BuffScope::Self);

    const LootBox* box = db.LootBoxes().Get("BOX");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->requirementType, LootBoxRequirementType::RequireSoftCurrency);
    // The box names no currency. Its requirement type stands for the soft currency, whose id is
    // looked up in the database and is GOLD by default, so a pack that renames its soft currency
    // changes the price currency of such a box too.
    EXPECT_EQ(box->PriceCurrencyId(db), "GOLD");
    EXPECT_EQ(box->lootboxPacks.at(0).openAmount, 1);
    EXPECT_EQ(box->lootboxRewards.at(0).randomWeight, 0);
    EXPECT_NE(db.IapPackages().Get("com.x.pack"), nullptr);

    // Both named currencies exist even in a pack that mentions neither, with the soft one first.
    // Further currencies are placed behind these two.
    EXPECT_EQ(db.Currencies().Keys(), (std::vector<std::string>{"GOLD", "GEM"}));
    EXPECT_EQ(db.softCurrency.startAmount, 0);
    EXPECT_TRUE(db.softCurrency.showInHeader && db.hardCurrency.showInHeader);
    EXPECT_TRUE(db.IapPackages().Get("com.x.pack")->rewardCurrencies.empty());
    EXPECT_TRUE(db.Stages().Get("S1")->rewardCurrencies.empty());
    EXPECT_TRUE(db.Stages().Get("S1")->firstClearRewardCurrencies.empty());
    EXPECT_TRUE(db.Stages().Get("S1")->starGoals.empty());
    EXPECT_TRUE(db.starChests.empty());
    EXPECT_EQ(db.stageStamina.id, "STAGE_STAMINA");
    // Three formations are made when the game settings leave the list out. An empty list given in
    // the pack is not the same thing: it is an error, as the table of broken packs shows.
    EXPECT_EQ(
        db.Formations().Keys(),
        (std::vector<std::string>{"STAGE_FORMATION_A", "STAGE_FORMATION_B", "STAGE_FORMATION_C"}));
    EXPECT_EQ(db.revivePrice, 5);
    EXPECT_EQ(db.playerMaxLevel, 0);
    EXPECT_EQ(db.minAtkVaryRate, 0);
    EXPECT_FALSE(db.resetItemLevelAfterEvolve);
}

// Further currencies follow the named two in the map; one repeating an id is left out with a
// warning, and prices and rewards name them by id.
TEST(ContentLoader, FurtherCurrenciesFollowTheNamedTwoAndAreUsedById) {
    // Uses STAR and MOON in a loot box and a stage, while both are defined in the game section,
    // which is read after those two sections. References to currencies must therefore be checked
    // once the game section is known.
    Files files = BasePack();
    // GEM is set through hardCurrency and only has its header display changed. GOLD in the list
    // repeats the soft currency, which the pack does not mention, so the clash is with the default
    // one.
    files["game.json"] = R"({"game": {"startCharacters": ["KNIGHT"], "unlockStages": ["S1"],
        "hardCurrency": {"id": "GEM", "showInHeader": false},
        "currencies": [{"id": "STAR", "startAmount": 3, "showInHeader": true},
                       {"id": "GOLD", "startAmount": 7}, {"id": "MOON"}]}})";
    // The type asks for the hard currency and requirementCurrency names STAR. The named currency
    // wins, which the check on PriceCurrencyId below confirms.
    files["lootboxes.json"] = R"({"lootBoxes": [{"id": "BOX", "requirementType": "RequireHardCurrency",
        "requirementCurrency": "STAR", "lootboxPacks": [{"price": 10}],
        "lootboxRewards": [{"item": "KNIGHT", "amount": 1}]}]})";
    files["stages.json"] = R"({"stages": [{"id": "S1", "rewardCurrencies": [{"currency": "MOON", "amount": 2}],
        "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]}]})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre("game.json: /game/currencies/1 (GOLD): the currency \"GOLD\" is "
                                       "listed already; this entry is left out"));
    const GameDatabase& db = *result.database;
    // GOLD stands once and at its old place. The refused entry leaves no gap: MOON, written after
    // it, follows STAR directly.
    EXPECT_EQ(db.Currencies().Keys(), (std::vector<std::string>{"GOLD", "GEM", "STAR", "MOON"}));
    // The refused entry had a startAmount of 7. Getting 0 shows that nothing from it was merged
    // into the soft currency.
    EXPECT_EQ(db.Currencies().Get("GOLD")->startAmount, 0) << "the soft currency keeps its own";
    // Collected in the order of the map so the whole row can be compared at once. GOLD is shown by
    // default, GEM was switched off, STAR was switched on, and MOON says nothing: a further
    // currency is hidden unless it asks to be shown, unlike the two named ones.
    std::vector<bool> shown;
    for (const auto& [id, currency] : db.Currencies()) shown.push_back(currency->showInHeader);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(db.LootBoxes().Get("BOX")->PriceCurrencyId(db), "STAR");
    const auto& rewards = db.Stages().Get("S1")->rewardCurrencies;
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].currency, "MOON");
    EXPECT_EQ(rewards[0].amount, 2);
}

// KNIGHT is written in the short forms and SLIME in the long ones, so that the two can be
// compared. The short form of a table lists its minimum, maximum and growth in that order: [10,
// 100, 1.5].
TEST(ContentLoader, ShortAndLongFormsReadTheSame) {
    Files files = BasePack();
    files["heroes.json"] = R"({"heroes": [
        {"id": "KNIGHT", "itemTier": "T", "model": "m", "icon": "icon_knight", "skills": ["BASH"],
         "attributes": {"hp": [10, 100, 1.5]}},
        {"id": "SLIME", "itemTier": "T", "model": "m",
         "icon": {"id": "icon_slime", "color": "#00FF00", "glyph": "o"},
         "attributes": {"hp": {"minValue": 10, "maxValue": 100, "growth": 1.5}}}]})";
    // The scope is given as the number 2. Counting the names Self, Ally, Enemy, All from 0 makes
    // that Enemy, so putting a new name in the middle of the enumeration would change what packs
    // with numbers mean.
    files["skills.json"] = R"({"skills": [{"id": "BASH", "usageScope": 2,
        "attacks": [{"attackScope": "AllEnemies"}]}]})";
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    const auto* knight = dynamic_cast<const CharacterItem*>(result.database->Items().Get("KNIGHT"));
    const auto* slime = dynamic_cast<const CharacterItem*>(result.database->Items().Get("SLIME"));
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(slime, nullptr);
    // Compared through their JSON form, which covers all the numbers of the table in one check and
    // prints them readably on failure.
    EXPECT_EQ(knight->attributes.hp.ToJson(), slime->attributes.hp.ToJson());
    EXPECT_EQ(knight->icon, (IconRef{"icon_knight", "", ""}));
    // A short icon is just its id, as the line above expects; the long form adds the colour and
    // the glyph, and both must arrive as written.
    EXPECT_EQ(slime->icon, (IconRef{"icon_slime", "#00FF00", "o"}));
    const auto* skill = dynamic_cast<const Skill*>(knight->skills.at(0));
    EXPECT_EQ(skill->usageScope, SkillUsageScope::Enemy);
    EXPECT_EQ(skill->attacks.at(0).attackScope, AttackScope::AllEnemies);
}

// Two orders are at work: the sections come first and the file names second. References may point
// to any file whatever its name: the hero in b.json uses a tier from a.json, and the stage in
// c.json uses the hero of b.json.
TEST(ContentLoader, FilesAreReadInNameOrderWhateverOrderTheyArriveIn) {
    // Items list heroes before equipment, and within a kind in file-name order.
    const std::vector<ContentFile> files = {
        {"b.json", R"({"heroes": [{"id": "B_HERO", "itemTier": "T", "model": "m"}]})"},
        {"a.json", R"({"equipment": [{"id": "A_GEAR", "itemTier": "T"}],
                       "heroes": [{"id": "A_HERO", "itemTier": "T", "model": "m"}],
                       "tiers": [{"id": "T", "maxLevel": 1}]})"},
        {"c.json", R"({"stages": [{"id": "S", "waves": [{"foes": [{"character": "B_HERO",
                       "level": 1}]}]}], "game": {"unlockStages": ["S"]}})"},
    };
    // Calls the loader without the Load helper, whose map would have sorted the files beforehand
    // and hidden a loader that keeps the order of arrival.
    const ContentLoadResult result = LoadContentFiles(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    // A_HERO comes before B_HERO because a.json sorts first, although it was passed second. A_GEAR
    // comes last, although it is the first entry of a.json, because equipment follows the heroes.
    EXPECT_EQ(result.database->Items().Keys(),
              (std::vector<std::string>{"A_HERO", "B_HERO", "A_GEAR"}));
}

// Gives each test an empty folder of its own and removes it afterwards. Derived fixtures fill the
// folder in their SetUp, so they must call this one first, and must call this TearDown last.
class ContentDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the folder unique, so tests that run at the same
        // time in several processes do not write into each other's packs. The fixture is shared by
        // several test classes, so a test name that repeats between them would share a folder name
        // within one process, one after the other.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantorra_content_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name. remove_all does nothing
        // when the folder does not exist, so the first run needs no special case.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Links in the folder are removed as links and not followed, so a link to /dev/zero or out
        // of the pack leaves its target alone. That is also why the folder beside the pack has to
        // be removed by the next line.
        std::filesystem::remove_all(dir_);
        std::filesystem::remove_all(Outside());
    }
    void Write(const std::string& name, const std::string& text) {
        // Replaces a file that is already there, which lets a test load the same folder again with
        // one file changed. The temporary stream is closed at the end of the statement, so the
        // text is on disk before the loader runs. Binary mode writes the bytes as they are given.
        // Subfolders have to exist before a name uses them.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A folder beside the pack, for links that lead out of it.
    std::filesystem::path Outside() const { return dir_.string() + "-outside"; }
    std::filesystem::path dir_;
};

TEST_F(ContentDirectoryTest, ReadsTheJsonFilesOfADirectoryAndIgnoresOthers) {
    for (const auto& [name, text] : BasePack()) Write(name, text);
    // The text is no valid JSON, so the load would fail with a parse error if the file were opened
    // as content. A clean load therefore shows that the choice goes by the file name.
    Write("README.txt", "not content {");
    const ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_EQ(result.database->Items().Size(), 2u);
}

// Three different mistakes with the path itself, each with its own wording. The messages begin
// with the path that was passed in, since there is no content file to name.
TEST_F(ContentDirectoryTest, AMissingOrEmptyDirectoryIsAnError) {
    // SetUp has just created the folder, so it exists and holds nothing.
    const ContentLoadResult empty = LoadContentPack(dir_);
    EXPECT_FALSE(empty.Ok());
    EXPECT_THAT(Texts(empty.errors),
                ::testing::ElementsAre(dir_.string() + ": no content files (*.json) here"));
    const ContentLoadResult missing = LoadContentPack(dir_ / "nowhere");
    EXPECT_THAT(Texts(missing.errors),
                ::testing::ElementsAre((dir_ / "nowhere").string() +
                                       ": the content directory does not exist"));
    Write("x.json", "{}");
    // Passes the path of the file itself and not of its folder. The file is valid JSON, so only
    // the check that the path is a directory can refuse it.
    EXPECT_THAT(Texts(LoadContentPack(dir_ / "x.json").errors),
                ::testing::ElementsAre((dir_ / "x.json").string() + ": not a directory"));
}

// A *.json that is no file is named, never waited on or skipped (skipped, its sections would be
// reported missing from the files naming them); the rest of the pack is not loaded.
TEST_F(ContentDirectoryTest, AJsonThatIsNoFileIsNamedAndThePackRefused) {
    for (const auto& [name, text] : BasePack()) Write(name, text);
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // loader that opened first and asked later would hang in this test, so the kind has to be
    // found out before the file is opened.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.json");
    // The link is followed to judge what it leads to, hence "a device" in the message. Reading
    // from /dev/zero never comes to an end, so this one too must be refused before the first read.
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.json");
    // The target does not exist, so there is no kind to report and the message says that the file
    // cannot be read.
    std::filesystem::create_symlink(dir_ / "gone", dir_ / "dangling.json");
    const ContentLoadResult result = LoadContentPack(dir_);
    EXPECT_EQ(result.database, nullptr);
    // Four errors in the order of the file names. The files of the base pack are all good and are
    // not mentioned, but no database is built from them either.
    EXPECT_THAT(Texts(result.errors),
                ::testing::ElementsAre("dangling.json: cannot be read (no such file)",
                                       "folder.json: is a directory, not a regular file",
                                       "pipe.json: is a FIFO, not a regular file",
                                       "zero.json: is a device, not a regular file"));
}


// --- looks ----------------------------------------------------------------------------------

// A small RGBA PNG of its own, so nothing depends on an installed art package.
void WritePng(const std::filesystem::path& path, int w, int h) {
    // Four bytes for each pixel, all set to 200: the tests look at the size and the path of an
    // image and not at what it shows. The product is formed in int, which is ample for the sizes
    // used here.
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 200);
    // The last argument is the length of a row in bytes, w * 4, as the rows follow each other
    // without padding. The folder must exist, because the function does not create it.
    stbi_write_png(path.string().c_str(), w, h, 4, pixels.data(), w * 4);
}

// Adds the base pack, a few images and an art root named "testart" to the empty folder. A frame is
// either a path inside the pack, such as "images/knight-1.png", or a root and a path, such as
// "testart:hit.png"; both end up under the same temporary folder here, but they are resolved and
// limited separately.
class LooksTest : public ContentDirectoryTest {
protected:
    void SetUp() override {
        ContentDirectoryTest::SetUp();
        for (const auto& [name, text] : BasePack()) Write(name, text);
        // The folders come before the images and the registration of the art root, which all need
        // them to exist.
        std::filesystem::create_directories(dir_ / "images");
        std::filesystem::create_directories(dir_ / "art");
        WritePng(dir_ / "images" / "knight-1.png", 8, 12);
        WritePng(dir_ / "images" / "knight-2.png", 8, 12);
        WritePng(dir_ / "art" / "hit.png", 8, 12);
        // Larger than the frames, so that the crop [5, 0, 20, 20] of the portrait lies within the
        // picture; it would not fit into 8 by 12 pixels.
        WritePng(dir_ / "art" / "face.png", 40, 30);
        // Registers the root for the whole process and not for a single load, so the tests can
        // name files by "testart:". It has to be taken back in TearDown.
        SetArtRootDirectory("testart", dir_ / "art");
    }
    void TearDown() override {
        // Done before the folder is deleted, so that the name does not go on pointing to a place
        // that no longer exists when other tests run in the same process.
        SetArtRootDirectory("testart", {});
        ContentDirectoryTest::TearDown();
    }
    // A looks file whose knight has `idle` as its idle frames.
    void WriteLooks(const std::string& idle) {
        // The argument is pasted in as JSON, so it has to be a whole list with brackets and
        // quotes. The attack frame stays good in every use, which lets a test show that a sprite
        // is dropped when only its idle frames fail.
        Write("looks.json", R"({"looks": {"models": [
            {"id": "m_knight", "figure": {"body": "Humanoid", "weapon": "Bow", "color": "#FF8000"},
             "sprite": {"facing": "left", "scale": 0.1, "anchor": [4, 11],
                        "teamColor": {"hueMin": 300, "hueMax": 340},
                        "idle": {"frames": )" + idle + R"(, "fps": 4},
                        "attack": {"frames": ["testart:hit.png"]}},
             "portrait": {"image": "testart:face.png", "crop": [5, 0, 20, 20]}},
            {"id": "m_slime", "figure": {"body": "Slime"}}]}})");
    }
};

TEST_F(LooksTest, ModelsReadTheirFigureSpriteAndPortraitWithImagesResolvedOnce) {
    // The range stands for two files, knight-1.png and knight-2.png, and the test expects them as
    // two frames in that order.
    WriteLooks(R"(["images/knight-{1..2}.png"])");
    // KNIGHT gets an icon with an image of its own beside its glyph, to show that images outside
    // the looks section are resolved too. Both models have a look below, so the load must stay
    // free of warnings.
    Write("heroes.json", R"({"heroes": [
        {"id": "KNIGHT", "itemTier": "T", "model": "m_knight", "skills": ["BASH"],
         "icon": {"glyph": "K", "image": "images/knight-1.png"}},
        {"id": "SLIME", "itemTier": "T", "model": "m_slime"}]})");
    const ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings), ::testing::IsEmpty());
    const LookTable& looks = result.database->looks;
    const ModelLook* knight = looks.Model("m_knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->figure.weapon, FigureWeapon::Bow);
    // The green part of "#FF8000" is 0x80, that is 128 of 255 or about 0.502. Colours are kept as
    // fractions from 0 to 1, hence the comparison for floating point.
    EXPECT_FLOAT_EQ(knight->figure.color[1], 0x80 / 255.0f);
    ASSERT_TRUE(knight->hasSprite);
    const SpriteAnimation& idle = knight->sprite.State(SpriteState::Idle);
    ASSERT_EQ(idle.frames.size(), 2u);
    // The path is already the full one on disk, so whoever draws the frame need not know the
    // pack's folder or its art roots.
    EXPECT_EQ(idle.frames[1].path, (dir_ / "images" / "knight-2.png").string());
    // Width and height are known right after loading, measured by the loader from the file itself;
    // the pack never states them.
    EXPECT_EQ(idle.frames[1].width, 8);
    EXPECT_EQ(idle.frames[1].height, 12);
    // The looks file says nothing about looping. An idle animation repeats by default and an
    // attack plays once, which the next line checks.
    EXPECT_TRUE(idle.loop);
    EXPECT_FALSE(knight->sprite.State(SpriteState::Attack).loop);
    // The direction becomes a factor: "left" is read as -1.
    EXPECT_FLOAT_EQ(knight->sprite.facing, -1);
    EXPECT_TRUE(knight->sprite.HasTeamColour());
    // Asks with both the hero's id and its model. Only the model has a portrait in this pack, so
    // the result shows that a hero is given the portrait of its model.
    const Portrait* portrait = looks.PortraitOf("KNIGHT", "m_knight");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->image.path, (dir_ / "art" / "face.png").string());
    EXPECT_FLOAT_EQ(portrait->crop[2], 20);
    EXPECT_EQ(looks.Model("m_slime")->figure.body, FigureBody::Slime);
    EXPECT_FALSE(looks.Model("m_slime")->hasSprite);
    const auto* hero = dynamic_cast<const CharacterItem*>(result.database->Items().Get("KNIGHT"));
    EXPECT_EQ(hero->icon.imagePath, (dir_ / "images" / "knight-1.png").string());
    // knight-1 is named twice and counted once.
    EXPECT_EQ(LooksSummary(*result.database), "looks: 2 models, 4 images resolved, 0 missing");
    // The export has one line per entry with its kind, its id and its values as JSON, separated by
    // tabs. The check stops at the opening brace, so new values in a look do not break it.
    const auto lines = ExportLines(*result.database);
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("ModelLook\tm_knight\t{")));
}

// Each bad image is a warning naming the file, the JSON path and the image; the look falls back.
TEST_F(LooksTest, BadImagesAreWarningsAndTheLookFallsBack) {
    // The length of 10 has to be given, since the text holds zero bytes and would otherwise end at
    // the first one. It is the 8-byte PNG signature with two bytes after it, so the file is
    // recognised as a PNG and then breaks off.
    std::ofstream(dir_ / "images" / "truncated.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0", 10);
    std::ofstream(dir_ / "images" / "text.png") << "not an image at all";
    // One pixel above the limit of 4096 on one side and only 1 on the other, so the limit must
    // hold for each side by itself and not for the number of pixels.
    WritePng(dir_ / "images" / "huge.png", 4097, 1);
    // A header claiming 100000 px a side: stb_image alone calls it "unknown image type".
    std::ofstream(dir_ / "images" / "vast.png", std::ios::binary) << std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0",
        33);
    ASSERT_EQ(::mkfifo((dir_ / "images" / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "images" / "folder.png");
    std::filesystem::create_directories(Outside());
    // A good image of the same size as the others. The link to it can only be refused for where it
    // leads.
    WritePng(Outside() / "elsewhere.png", 8, 12);
    std::filesystem::create_symlink(Outside() / "elsewhere.png", dir_ / "images" / "out.png");
    // The link leads to an image inside the pack, yet outside the folder registered as "testart".
    // A name with an art root must stay within that root, so being inside the pack does not help
    // it.
    std::filesystem::create_symlink("../images/knight-1.png", dir_ / "art" / "up.png");
    // The beginning shared by the warnings: each case names its bad image as the first idle frame
    // of the first model.
    const std::string at = "looks.json: /looks/models/0 (m_knight)/sprite/idle/frames/0: ";
    // Covers the ways in which a name can fail: not found, unreadable, too large, not a regular
    // file, outside its folder, or under a root that is not installed. For that last one both
    // frames share a single warning under "(pack)", since one missing package is the cause of
    // both. "C:/knight-1.png" looks like a root, but a single letter before the colon is read as
    // part of a path.
    struct Case {
        const char* name;
        std::string idle;
        std::string warning;
        std::string ending = "";
    } cases[] = {
        {"missing", R"(["images/nope.png"])", at + "image \"images/nope.png\" was not found ("},
        {"misspelt: the closest file of its folder is named", R"(["images/knigt-1.png"])",
         at + "image \"images/knigt-1.png\" was not found (",
         "is drawn instead; did you mean \"images/knight-1.png\"?"},
        {"truncated", R"(["images/truncated.png"])",
         at + "image \"images/truncated.png\" cannot be decoded ("},
        {"not an image", R"(["images/text.png"])",
         at + "image \"images/text.png\" cannot be decoded ("},
        {"too large", R"(["images/huge.png"])",
         at + "image \"images/huge.png\" is 4097x1, over the 4096 px allowed on a side"},
        {"outside the pack", R"(["../knight-1.png"])",
         at + "image \"../knight-1.png\" is not a path inside the pack"},
        {"a drive letter is no art root: a path of the pack", R"(["C:/knight-1.png"])",
         at + "image \"C:/knight-1.png\" was not found ("},
        {"over the limit by far", R"(["images/vast.png"])",
         at + "image \"images/vast.png\" is 100000x100000, over the 4096 px allowed on a side"},
        {"a FIFO", R"(["images/pipe.png"])",
         at + "image \"images/pipe.png\" is a FIFO, not a regular file ("},
        {"a directory", R"(["images/folder.png"])",
         at + "image \"images/folder.png\" is a directory, not a regular file ("},
        {"a link out of the pack", R"(["images/out.png"])",
         at + "image \"images/out.png\" is not a path inside the pack (a link leads out of it)"},
        {"a link out of its art root", R"(["testart:up.png"])",
         at + "image \"testart:up.png\" leaves its art root (a link leads out of it)"},
        {"names nothing", "[]",
         "looks.json: /looks/models/0 (m_knight)/sprite/idle/frames: the idle frame list names nothing; the "
         "vector figure is drawn instead"},
        {"an art root not installed", R"(["nowhere:a.png", "nowhere:b.png"])",
         "(pack): the art root \"nowhere\" is not installed (set VANTORRA_ART_NOWHERE or install "
         "its package); 2 image(s) under it could not be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only looks.json changes between the cases; all the bad files lie in the folder the whole
        // time. Each case still gives one warning, so an image that no look names is not examined.
        WriteLooks(c.idle);
        const ContentLoadResult result = LoadContentPack(dir_);
        ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
        // Exactly one warning, checked at both ends. What lies between them, such as the full path
        // on disk or the decoder's own reason, is left open.
        EXPECT_THAT(Texts(result.warnings),
                    ::testing::ElementsAre(::testing::AllOf(::testing::StartsWith(c.warning),
                                                            ::testing::EndsWith(c.ending))));
        const ModelLook* knight = result.database->looks.Model("m_knight");
        ASSERT_NE(knight, nullptr);
        // The attack frame is good in every case, but without an idle frame there is nothing to
        // show while the model stands, so the sprite is dropped as a whole and the figure from the
        // same look is used.
        EXPECT_FALSE(knight->hasSprite) << "no idle frame: the vector figure is drawn";
        EXPECT_EQ(knight->figure.weapon, FigureWeapon::Bow);
    }
}

// A JPEG's size comes after its metadata blocks, which may run past the first bytes read for a
// header: it is still measured, not called undecodable.
TEST_F(LooksTest, AnImageWhoseSizeFollowsLargeMetadataIsStillMeasured) {
    std::string jpeg;
    // Three bytes per pixel here, as a JPEG has no alpha channel.
    const std::vector<unsigned char> pixels(8 * 12 * 3, 90);
    // Writes the JPEG into memory so that bytes can be inserted before it goes to disk. The
    // library wants a plain function, which a lambda can only become when it captures nothing, so
    // the string travels as the context pointer. The data may arrive in several pieces, hence the
    // append.
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &jpeg, 8, 12, 3, pixels.data(), 90);
    std::string metadata;
    // Each block is a 2-byte marker, a 2-byte length of 0xFFFF and 65533 bytes of filling. The
    // length counts its own two bytes, so 65535 is the largest a block can state and 65533 what is
    // left for the filling. Five blocks come to 5 * 65537 = 327685 bytes ahead of the part that
    // holds the size.
    for (int i = 0; i < 5; ++i)
        metadata += std::string("\xFF\xE1\xFF\xFF", 4) + std::string(65533, 'm');
    // A JPEG begins with a 2-byte marker that has to stay in front; the blocks go between it and
    // the rest of the file, which keeps the file valid.
    jpeg.insert(2, metadata);  // after the start marker
    std::ofstream(dir_ / "images" / "meta.jpg", std::ios::binary) << jpeg;
    WriteLooks(R"(["images/meta.jpg"])");
    const ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings), ::testing::IsEmpty());
    const ModelLook* knight = result.database->looks.Model("m_knight");
    ASSERT_NE(knight, nullptr);
    const SpriteAnimation& idle = knight->sprite.State(SpriteState::Idle);
    ASSERT_EQ(idle.frames.size(), 1u);
    // The size must be that of the picture, 8 by 12, which a reader finds only by stepping over
    // each block by its stated length.
    EXPECT_EQ(idle.frames[0].width, 8);
    EXPECT_EQ(idle.frames[0].height, 12);
}

// A projectile's or effect's picture: its frames are resolved like a sprite's, one not found is
// warned about and left out, and a picture without frames is an error.
TEST_F(LooksTest, FieldPicturesResolveTheirFramesAndLeaveOutMissingOnes) {
    // The projectile has one good and one absent frame, and the effect uses a range. Both models
    // get a plain figure, so the absent frame is the only thing to warn about.
    Write("looks.json", R"({"looks": {"models": [
            {"id": "m_knight", "figure": {}}, {"id": "m_slime", "figure": {}}],
        "projectiles": [{"id": "p", "image": {"frames": ["testart:hit.png", "testart:nope.png"],
                                              "angle": 90, "scale": 0.05}}],
        "effects": [{"id": "fx", "image": {"frames": ["images/knight-{1..2}.png"], "fps": 4}}]}})");
    // Not const, unlike in most tests here, because a second load is assigned to it below.
    ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre(::testing::StartsWith(
                    "looks.json: /looks/projectiles/0 (p)/image/frames/1: image "
                    "\"testart:nope.png\" was not found")));
    const FieldImage& arrow = result.database->fieldLooks.Projectile("p").image;
    // The absent frame is left out and not kept as an empty entry, so the indices of the loaded
    // frames may differ from those in the file. The warning uses the position in the file,
    // frames/1.
    ASSERT_EQ(arrow.frames.size(), 1u);
    EXPECT_EQ(arrow.frames[0].path, (dir_ / "art" / "hit.png").string());
    EXPECT_FLOAT_EQ(arrow.angle, 90);
    EXPECT_FLOAT_EQ(arrow.scale, 0.05f);
    EXPECT_EQ(result.database->fieldLooks.Effect("fx").image.frames.size(), 2u);

    // A picture whose frames cannot be found is drawn some other way and only warned about, but
    // one that names no frames field at all is refused.
    Write("looks.json", R"({"looks": {"effects": [{"id": "fx", "image": {"fps": 4}}]}})");
    // Assigning over result replaces the first database, so nothing taken from it, such as arrow,
    // is read after this line.
    result = LoadContentPack(dir_);
    EXPECT_THAT(Texts(result.errors),
                ::testing::ElementsAre("looks.json: /looks/effects/0 (fx)/image: missing field "
                                       "\"frames\""));
}

TEST_F(LooksTest, AHeroModelWithoutALookIsWarnedAboutOnce) {
    // Replaces the looks with a section that covers only the slime. A pack without a looks section
    // gets no such warning, as the base pack shows; once there is one, it is expected to cover the
    // models of the heroes.
    Write("looks.json", R"({"looks": {"models": [{"id": "m_slime", "figure": {}}]}})");
    const ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok());
    EXPECT_THAT(Texts(result.warnings),
                ::testing::ElementsAre(::testing::HasSubstr(
                    "model \"m_knight\" has no look in the \"looks\" section")));
}

// The looks and the heroes are checked against each other, and a frame range against the files:
// each mistake named once, with the fix where one fits.
TEST_F(LooksTest, MisspeltModelsUnusedLooksAndARangePastItsFilesAreNamed) {
    const std::string models = "looks.json: /looks/models/";
    const struct {
        const char* name;
        // The whole text of looks.json, in contrast to the test of bad images, where only the
        // frame list changes.
        std::string looks;
        // All warnings in order. A misspelt model is reported from both sides, since either file
        // could be the wrong one. When the first files of a range are there and only its end is
        // not, as with 1 to 4 and two files, one warning gives the range that would fit. With 0 to
        // 2 the hole is at the beginning, so no shorter range is proposed from the end and the
        // absent file is named by itself.
        std::vector<std::string> warnings;
    } cases[] = {
        {"a misspelt model id, named on both sides",
         R"({"looks": {"models": [{"id": "m_knigt", "figure": {}}, {"id": "m_slime",
             "figure": {}}, {"id": "m_dragon", "figure": {}}]}})",
         {models + "0 (m_knigt)/id: no hero or foe uses model \"m_knigt\"; the look is never "
                   "drawn; did you mean \"m_knight\"?",
          models + "2 (m_dragon)/id: no hero or foe uses model \"m_dragon\"; the look is never "
                   "drawn",
          "heroes.json: /heroes/0 (KNIGHT)/model: model \"m_knight\" has no look in the "
          "\"looks\" section; it is drawn as a plain figure; did you mean \"m_knigt\"?"}},
        {"a range past its files",
         R"({"looks": {"models": [{"id": "m_slime", "figure": {}}, {"id": "m_knight",
             "figure": {}, "sprite": {"idle": {"frames": ["images/knight-{1..4}.png"]}}}]}})",
         {models + "1 (m_knight)/sprite/idle/frames/0: the range \"images/knight-{1..4}.png\" runs "
                   "past its files: frames 3 to 4 were not found; the range has 2 files "
                   "(\"images/knight-{1..2}.png\")"}},
        {"a range with a gap keeps a warning per missing file",
         R"({"looks": {"models": [{"id": "m_slime", "figure": {}}, {"id": "m_knight",
             "figure": {}, "sprite": {"idle": {"frames": ["images/knight-{0..2}.png"]}}}]}})",
         {models + "1 (m_knight)/sprite/idle/frames/0: image \"images/knight-0.png\" was not "
                   "found (" + (dir_ / "images" / "knight-0.png").string() +
                   "); the frame is skipped and the rest of the state is drawn instead; did you "
                   "mean \"images/knight-1.png\"?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("looks.json", c.looks);
        const ContentLoadResult result = LoadContentPack(dir_);
        // The mistakes in this table are all warnings, so the pack loads and the models are drawn
        // with what is left.
        ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
        EXPECT_THAT(Texts(result.warnings), ::testing::ElementsAreArray(c.warnings));
    }
}

// --- sounds ---------------------------------------------------------------------------------

class SoundsTest : public ContentDirectoryTest {
protected:
    void SetUp() override {
        ContentDirectoryTest::SetUp();
        for (const auto& [name, text] : BasePack()) Write(name, text);
        // Defines the one animation that the sounds below refer to. Its state number 3 matters:
        // ActionOf is asked with a state and not with the animation's id, so the tests look up 3
        // to get the clip of anim_shoot.
        Write("animations.json", R"({"attackAnimations": [{"id": "anim_shoot",
            "type": "ChangeAnimationByState", "animationActionState": 3, "animationDuration": 1}]})");
        std::filesystem::create_directories(dir_ / "sounds");
        std::filesystem::create_directories(dir_ / "art");
        // copy_file fails when the target exists, so this relies on the base SetUp having emptied
        // the folder. The tone is a real sound from the source tree.
        std::filesystem::copy_file(kOggTone, dir_ / "sounds" / "tone.ogg");
        std::filesystem::copy_file(kOggTone, dir_ / "art" / "arrow.ogg");
        // The loader reads no more than the first bytes; decoding waits until a clip plays.
        std::ofstream(dir_ / "art" / "thud.wav", std::ios::binary) << std::string("RIFF\0\0\0\0WAVE", 12);
        // Has the ending of a sound file but holds plain text, so it can only be refused by
        // looking at its first bytes.
        std::ofstream(dir_ / "sounds" / "words.ogg") << "these are words, not a sound";
        // Art roots are registered per kind: this one serves sounds, while the looks tests
        // register theirs without naming a kind. TearDown has to pass the same kind to take back
        // the right one.
        SetArtRootDirectory("testsounds", dir_ / "art", ArtKind::Sounds);
    }
    void TearDown() override {
        SetArtRootDirectory("testsounds", {}, ArtKind::Sounds);
        ContentDirectoryTest::TearDown();
    }
    // A sounds file whose first clip ("swing") names `files`.
    void WriteSounds(const std::string& files, const std::string& more = "") {
        // The first argument is a JSON list. The second is pasted into the entry for m_knight
        // behind its last field, so it has to start with a comma. The clip "thud" names a file
        // from the art root and one from the pack, and the model has no cast or death of its own,
        // which leaves both to the shared defaults.
        Write("sounds.json", R"({"sounds": {"clips": [
            {"id": "swing", "files": )" + files + R"(},
            {"id": "arrow", "files": ["testsounds:arrow.ogg"]},
            {"id": "thud", "files": ["testsounds:thud.wav", "sounds/tone.ogg"]}],
          "interface": {"button": "thud"},
          "defaults": {"attack": "swing", "cast": "arrow", "death": "thud"},
          "models": [{"id": "m_knight", "attack": "thud", "hit": "swing",
                      "animations": {"anim_shoot": "arrow"})" + more + R"(}]}})");
    }
    // Declared inline, so the class can hold the definition and no separate one is needed. The
    // path starts from the source folder known at build time, so the tests find the file whatever
    // folder they are run from.
    static inline const std::filesystem::path kOggTone =
        std::filesystem::path(VANTORRA_SOURCE_DIR) /
        "tests/support/fixtures/tone-440hz-0.1s-22050-stereo.ogg";
};

TEST_F(SoundsTest, ClipsResolveAndModelsFallBackToTheSharedOnes) {
    WriteSounds(R"(["sounds/tone.ogg"])");
    const ContentLoadResult result = LoadContentPack(dir_);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(Texts(result.warnings), ::testing::IsEmpty());
    const SoundTable& sounds = result.database->sounds;
    const SoundClip* thud = sounds.Clip("thud");
    ASSERT_NE(thud, nullptr);
    ASSERT_EQ(thud->files.size(), 2u);
    // Files keep the order in which the clip lists them, with the names already turned into full
    // paths.
    EXPECT_EQ(thud->files[0].path, (dir_ / "art" / "thud.wav").string());
    // Each file remembers where the pack named it, so a problem that shows up later, when the clip
    // is played, can still be traced to its line of content.
    EXPECT_EQ(thud->files[1].origin, "sounds.json: /sounds/clips/2 (thud)/files/1");
    // Turns a clip into its id and a null pointer into "(none)", so that both outcomes fit the one
    // table below and a failure prints something readable.
    auto idOf = [](const SoundClip* clip) { return clip != nullptr ? clip->id : "(none)"; };
    // The lookup goes from the narrow to the general: the model's clip for the animation, then the
    // model's attack or cast, then the shared default, then none. For m_knight, state 3 finds
    // "arrow" and state 1 falls to its own attack "thud". The same state 3 gives "swing" for
    // m_slime, because the clip for the animation belongs to m_knight alone.
    const struct {
        const char* name;
        const SoundClip* got;
        std::string want;
    } cases[] = {
        {"the model's clip for that animation", sounds.ActionOf("m_knight", 3, false), "arrow"},
        {"the model's attack for any other", sounds.ActionOf("m_knight", 1, false), "thud"},
        {"no cast of its own: the shared one", sounds.ActionOf("m_knight", 12, true), "arrow"},
        {"a model without sounds: the shared attack", sounds.ActionOf("m_slime", 3, false), "swing"},
        {"its own hit", sounds.HitOf("m_knight"), "swing"},
        {"the shared death", sounds.DeathOf("m_knight"), "thud"},
        {"no hit named anywhere", sounds.HitOf("m_slime"), "(none)"},
        {"the button tap", sounds.InterfaceClip(InterfaceSound::Button), "thud"},
        {"no reward tap", sounds.InterfaceClip(InterfaceSound::Reward), "(none)"},
    };
    // The calls in the table have run by now; this loop only compares. The name is streamed here,
    // which does the work of a SCOPED_TRACE for a single check.
    for (const auto& c : cases) EXPECT_EQ(idOf(c.got), c.want) << c.name;
    // tone.ogg is named twice and counted once.
    EXPECT_EQ(SoundsSummary(*result.database), "sounds: 3 clips resolved, 0 missing");
}

// Each bad file is a warning naming the pack file, the JSON path and the file; the clip keeps its
// other files (none here), so the game's own sound plays.
TEST_F(SoundsTest, BadSoundFilesAreWarningsAndTheClipFallsBack) {
    ASSERT_EQ(::mkfifo((dir_ / "sounds" / "pipe.ogg").c_str(), 0600), 0);
    std::filesystem::create_directories(Outside());
    std::filesystem::copy_file(kOggTone, Outside() / "tone.ogg");
    // Points to a real sound beside the pack, so the place it leads to is the only reason to
    // refuse it.
    std::filesystem::create_symlink(Outside() / "tone.ogg", dir_ / "sounds" / "out.ogg");
    // Stays inside the pack but leaves the folder registered as "testsounds", which is the
    // boundary that counts for a name with a root.
    std::filesystem::create_symlink("../sounds/tone.ogg", dir_ / "art" / "up.ogg");
    const std::string at = "sounds.json: /sounds/clips/0 (swing)/files/0: sound file ";
    const struct {
        const char* name;
        std::string files;
        std::string warning;
        // How many files the summary has to count as missing. The root that is not installed gives
        // one warning for two files, and the summary still counts each of them.
        int missing = 1;
        std::string ending = "";
    } cases[] = {
        {"missing", R"(["sounds/nope.ogg"])", at + "\"sounds/nope.ogg\" was not found ("},
        {"misspelt: the closest file of its folder is named", R"(["sounds/tnoe.ogg"])",
         at + "\"sounds/tnoe.ogg\" was not found (", 1,
         "the game's own sound plays instead; did you mean \"sounds/tone.ogg\"?"},
        {"not a sound", R"(["sounds/words.ogg"])",
         at + "\"sounds/words.ogg\" is neither an OGG nor a WAV file ("},
        {"outside the pack", R"(["../tone.ogg"])",
         at + "\"../tone.ogg\" is not a path inside the pack"},
        {"an absolute path", R"(["/usr/share/sounds/x.ogg"])",
         at + "\"/usr/share/sounds/x.ogg\" is not a path inside the pack"},
        {"out of its art root", R"(["testsounds:../sounds/tone.ogg"])",
         at + "\"testsounds:../sounds/tone.ogg\" leaves its art root"},
        {"a FIFO", R"(["sounds/pipe.ogg"])",
         at + "\"sounds/pipe.ogg\" is a FIFO, not a regular file ("},
        {"a link out of the pack", R"(["sounds/out.ogg"])",
         at + "\"sounds/out.ogg\" is not a path inside the pack (a link leads out of it)"},
        {"a link out of its art root", R"(["testsounds:up.ogg"])",
         at + "\"testsounds:up.ogg\" leaves its art root (a link leads out of it)"},
        {"an art root not installed", R"(["nowhere:a.ogg", "nowhere:b.ogg"])",
         "(pack): the sounds of the art root \"nowhere\" are not installed (set "
         "VANTORRA_SOUNDS_NOWHERE or install its package); 2 sound file(s)",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSounds(c.files);
        const ContentLoadResult result = LoadContentPack(dir_);
        ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
        EXPECT_THAT(Texts(result.warnings),
                    ::testing::ElementsAre(::testing::AllOf(::testing::StartsWith(c.warning),
                                                            ::testing::EndsWith(c.ending))));
        // The clip itself stays in the table with no files, so references to "swing" remain valid
        // and the player of sounds can tell that it has to use the game's own.
        EXPECT_TRUE(result.database->sounds.Clip("swing")->files.empty());
        // Three files still resolve in each case: arrow.ogg, thud.wav and tone.ogg. The last is
        // counted although "swing" lost its file, because the clip "thud" names it too.
        EXPECT_EQ(SoundsSummary(*result.database),
                  "sounds: 3 clips resolved, " + std::to_string(c.missing) + " missing");
    }
}

TEST_F(SoundsTest, UnknownClipsAndAnimationsAreRefused) {
    // Puts three mistakes into the entry of m_knight: a clip id that does not exist, a number
    // where an id belongs, and an animation that does not exist. A sound file that cannot be used
    // is a warning, but a wrong reference inside the pack is an error, as it is with other ids.
    WriteSounds(R"(["sounds/tone.ogg"])", R"(, "death": "thudd", "cast": 3,
        "animations": {"anim_shot": "arrow"})");
    const ContentLoadResult result = LoadContentPack(dir_);
    EXPECT_FALSE(result.Ok());
    // The order is left open here, but there must be exactly three errors. The suggestion for
    // "anim_shot" comes from the ids defined in animations.json.
    EXPECT_THAT(
        Texts(result.errors),
        ::testing::UnorderedElementsAre(
            "sounds.json: /sounds/models/0 (m_knight)/death: unknown clip \"thudd\"; did you mean \"thud\"?",
            ::testing::StartsWith("sounds.json: /sounds/models/0 (m_knight)/cast: expected a text"),
            ::testing::StartsWith("sounds.json: /sounds/models/0 (m_knight)/animations/anim_shot: "
                                  "unknown attack or cast animation \"anim_shot\"; did you mean "
                                  "\"anim_shoot\"?")));
}

// The battle field's looks by id: what is left out is the default (a scenery kind's own colours),
// and each damage, effect, scenery piece and environment used without a look is warned about once,
// where it is first named.
TEST(ContentFieldLooks, AreReadByIdAndAnIdUsedWithoutALookIsWarnedAboutOnce) {
    // "throw" and "toss" both use p_rock, which has no look. Only "throw" is reported, as the
    // first to name it.
    Files files = With(BasePack(), "animations.json", R"({"attackAnimations": [
        {"id": "shoot", "damage": "p_arrow"}, {"id": "throw", "damage": "p_rock"},
        {"id": "toss", "damage": "p_rock"}]})");
    // The buff has a chance of 1 and the attack has a target, so the skill gives no warning of its
    // own. Of its two effects only fx_rain gets a look.
    files = With(files, "skills.json", R"({"skills": [{"id": "BASH", "usageScope": "Enemy",
        "attacks": [{"attackScope": "SelectedTarget"}],
        "buffs": [{"applyChance": 1,
                   "buffEffects": {"bodyEffect": "fx_rain", "floorEffect": "fx_ring"}}]}]})");
    files = With(files, "environments.json", R"({"environments": [
        {"id": "env_a", "environmentObjects": ["tree_a", "cliff"]}, {"id": "env_b"}]})");
    // Looks are given to some of the ids in use and left out for the others. The two models are
    // listed so that no warning about them mixes with those this test is about.
    files = With(files, "looks.json", R"({"looks": {"models": [
            {"id": "m_knight", "figure": {}}, {"id": "m_slime", "figure": {}}],
        "projectiles": [{"id": "p_arrow", "shape": "Arrow", "color": "#FF0000", "length": 0.4}],
        "effects": [{"id": "fx_rain", "motion": "Fall", "size": 2}],
        "scenery": [{"id": "tree_a", "kind": "Tree", "crown": 1.2}],
        "backdrops": [{"environment": "env_a", "skyTop": "#000000"}]}})");
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));
    EXPECT_THAT(
        Texts(result.warnings),
        ::testing::UnorderedElementsAre(
            "animations.json: /attackAnimations/1 (throw)/damage: damage \"p_rock\" has no look in "
            "the looks' \"projectiles\"; it is drawn as a plain orb",
            "skills.json: /skills/0 (BASH)/buffs/0/buffEffects/floorEffect: effect \"fx_ring\" has "
            "no look in the looks' \"effects\"; it is drawn as a plain glow",
            "environments.json: /environments/0 (env_a)/environmentObjects/1: scenery piece "
            "\"cliff\" has no look in the looks' \"scenery\"; it is drawn as a plain rock",
            "environments.json: /environments/1 (env_b): environment \"env_b\" has no backdrop in "
            "the looks; it is drawn under the plain blue sky and green ground"));
    // The lookups below return a usable look for any id, known or not, so the code that draws
    // needs no null check. Fields that an entry leaves out keep their default.
    const FieldLooks& field = result.database->fieldLooks;
    const ProjectileSpec& arrow = field.Projectile("p_arrow");
    EXPECT_EQ(arrow.shape, ProjectileShape::Arrow);
    EXPECT_FLOAT_EQ(arrow.length, 0.4f);
    EXPECT_EQ(arrow.color, (LookColor{1, 0, 0, 1}));
    // The file gives the arrow a shape, a colour and a length only. The tip keeps the general
    // default and does not take on the red of the shaft.
    EXPECT_EQ(arrow.tipColor, ProjectileSpec{}.tipColor);
    EXPECT_EQ(field.Projectile("p_rock").shape, ProjectileShape::Orb) << "the plain default";
    EXPECT_EQ(field.Effect("fx_rain").motion, EffectMotion::Fall);
    EXPECT_FLOAT_EQ(field.Effect("fx_rain").size, 2);
    const ScenerySpec& tree = field.Scenery("tree_a");
    EXPECT_EQ(tree.kind, SceneryKind::Tree);
    EXPECT_FLOAT_EQ(tree.crown, 1.2f);
    // The defaults of scenery depend on its kind, unlike those of projectiles and backdrops, so an
    // omitted accent is compared with the default for a tree and not with that of an empty
    // ScenerySpec.
    EXPECT_EQ(tree.accent, DefaultScenery(SceneryKind::Tree).accent) << "the kind's trunk";
    EXPECT_EQ(field.Scenery("cliff").kind, SceneryKind::Rock);
    EXPECT_EQ(field.Backdrop("env_a").skyTop, (LookColor{0, 0, 0, 1}));
    EXPECT_EQ(field.Backdrop("env_a").stripe, BackdropSpec{}.stripe);
    const auto lines = ExportLines(*result.database);
    // Compared in full: the shape, the colour and the number of picture frames are exported, while
    // the length of 0.4 given above is not part of the line.
    EXPECT_THAT(lines, ::testing::Contains("ProjectileLook\tp_arrow\t{\"shape\":\"Arrow\",\"color\":"
                                           "\"#FF0000\",\"frames\":0}"));
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith(
                           "BackdropLook\tenv_a\t{\"skyTop\":\"#000000\"")));
}

// A bad field look is an error at its JSON path that says what is allowed.
TEST(ContentFieldLooks, BadEntriesAreErrorsAtTheirPath) {
    struct Case {
        const char* name;
        // The fields inside the looks object, without its braces, which are added where the file
        // is put together.
        std::string looks;
        std::string error;
    } cases[] = {
        {"unknown projectile shape", R"("projectiles": [{"id": "p", "shape": "Spear"}])",
         "looks.json: /looks/projectiles/0 (p)/shape: unknown value \"Spear\" (one of: Orb, "
         "Arrow)"},
        {"a projectile without an id", R"("projectiles": [{"shape": "Orb"}])",
         "looks.json: /looks/projectiles/0: missing field \"id\""},
        {"a shaft too long", R"("projectiles": [{"id": "p", "length": 40}])",
         "looks.json: /looks/projectiles/0 (p)/length: 40 is out of range: a shaft is 0.05..10 "
         "world units long"},
        {"an effect colour by name", R"("effects": [{"id": "fx", "color": "red"}])",
         "looks.json: /looks/effects/0 (fx)/color: colour \"red\" is not #RRGGBB"},
        {"unknown effect motion", R"("effects": [{"id": "fx", "motion": "Spin"}])",
         "looks.json: /looks/effects/0 (fx)/motion: unknown value \"Spin\" (one of: Rise, Fall)"},
        {"unknown scenery kind", R"("scenery": [{"id": "s", "kind": "Castle"}])",
         "looks.json: /looks/scenery/0 (s)/kind: unknown value \"Castle\" (one of: Rock, Tree, "
         "Fence, Hill, Pool, Mist, Ash, Vent)"},
        {"scenery without a kind", R"("scenery": [{"id": "s", "color": "#112233"}])",
         "looks.json: /looks/scenery/0 (s): missing field \"kind\""},
        {"a scenery accent too short", R"("scenery": [{"id": "s", "kind": "Rock", "accent": "#12"}])",
         "looks.json: /looks/scenery/0 (s)/accent: colour \"#12\" is not #RRGGBB"},
        {"a backdrop of an unknown environment", R"("backdrops": [{"environment": "env_x"}])",
         "looks.json: /looks/backdrops/0/environment: unknown environment \"env_x\""},
        {"a backdrop colour of the wrong type", R"("backdrops": [{"environment": "env_a", "stripe": 3}])",
         "looks.json: /looks/backdrops/0/stripe: expected a text, got a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declares env_a so that the last case gets past the check of the environment and is
        // refused for its stripe, while env_x in the case before it stays unknown.
        Files files = With(BasePack(), "environments.json",
                           R"({"environments": [{"id": "env_a"}]})");
        files = With(files, "looks.json", "{\"looks\": {" + c.looks + "}}");
        const ContentLoadResult result = Load(files);
        // One error per case and no more, compared by its beginning. Warnings are not looked at:
        // these small looks sections leave the models and the environment without a look.
        EXPECT_THAT(Texts(result.errors), ::testing::ElementsAre(::testing::StartsWith(c.error)));
    }
}

// A language file per language: read into the database, measured against English for missing
// keys and differing placeholders, and refused when malformed.
TEST(ContentLanguages, LanguagesAreReadAndCheckedAgainstEnglish) {
    using ::testing::HasSubstr;
    using ::testing::Not;
    // English holds three keys and serves as the measure for the others. The German file lacks
    // TEXT_BYE, has lost the {0} in its greeting, and adds a translated hero title, which is a
    // definition key and not one of the game's own texts.
    Files files = With(BasePack(), "language-eng.json", R"({"languages": [{"key": "ENG", "texts": {
        "TEXT_HELLO": "Hello {0}", "TEXT_BYE": "Bye", "TEXT_TITLE_LEVEL": "Level"}}]})");
    files = With(files, "language-deu.json", R"({"languages": [{"key": "DEU", "texts": {
        "TEXT_HELLO": "Hallo", "TEXT_TITLE_LEVEL": "Stufe", "ITEM_KNIGHT_TITLE": "Ritter"}}]})");
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.database->languages.size(), 2u);
    EXPECT_EQ(result.database->languages[0].languageKey, "DEU");  // file-name order

    // The second argument lists the keys that the program itself asks for. TEXT_HELLO is in the
    // English file, TEXT_TITLE_INFO_DIALOG comes from the built-in table, and TEXT_NOWHERE is in
    // neither, which is the one error.
    const LanguageFindings findings =
        CheckLanguages(*result.database, {"TEXT_HELLO", "TEXT_TITLE_INFO_DIALOG", "TEXT_NOWHERE"});
    // German has three entries but is counted with 2, because ITEM_KNIGHT_TITLE belongs to a
    // definition and is counted elsewhere. The missing key is TEXT_BYE.
    EXPECT_EQ(findings.summary, "languages: ENG 3 keys, DEU 2 (1 missing)");
    ASSERT_EQ(findings.errors.size(), 1u);  // the default table holds TEXT_TITLE_INFO_DIALOG
    EXPECT_THAT(findings.errors[0].reason, HasSubstr("\"TEXT_NOWHERE\""));
    // All warnings are joined into one text, so that a single check for an absent part covers
    // every warning at once.
    std::string warnings;
    for (const ContentMessage& warning : findings.warnings) warnings += warning.ToString() + "\n";
    EXPECT_THAT(warnings, HasSubstr("language-deu.json: /texts: \"TEXT_BYE\" is missing"));
    EXPECT_THAT(warnings, HasSubstr("/texts/TEXT_HELLO: the placeholders differ"));
    EXPECT_THAT(warnings, Not(HasSubstr("TEXT_TITLE_LEVEL")));
    // KNIGHT and SLIME have no title of their own, so nothing counts as untranslated.
    EXPECT_THAT(warnings, Not(HasSubstr("definition titles")));

    // Without any language file every screen keeps its built-in English: no key is missing.
    const ContentLoadResult plain = Load(BasePack());
    ASSERT_TRUE(plain.Ok());
    // The same unknown key that was an error above is accepted here. With no language file in the
    // pack there is nothing to measure it against.
    EXPECT_TRUE(CheckLanguages(*plain.database, {"TEXT_NOWHERE"}).errors.empty());

    // The result is sorted and free of repeats, so two texts may use their placeholders in a
    // different order. {0}, {0:N0} and {0,5} all count as {0}, since format and width may differ
    // between languages, and the doubled braces around x are literal braces and no placeholder.
    EXPECT_EQ(Placeholders("{1} of {0}, {0:N0} {{x}} {0,5}"),
              (std::vector<std::string>{"{0}", "{1}"}));

    // Mistakes that refuse the pack, in contrast to the missing or differing texts above, which
    // only warn. A translated title and a translated description are held to 200 and 2000
    // characters, the same limits as the texts written in the definitions.
    const struct {
        std::string text;
        const char* reason;
    } broken[] = {
        {R"({"languages": [{"key": "english", "texts": {}}]})", "three capital letters"},
        {R"({"languages": [{"key": "DEU", "texts": {"ITEM_KNIGHT_TITLE": ")" +
             std::string(201, 'R') + R"("}}]})",
         "/texts/ITEM_KNIGHT_TITLE: a text of at most 200 characters, got 201"},
        {R"({"languages": [{"key": "DEU", "texts": {"ITEM_KNIGHT_DESCRIPTION": ")" +
             std::string(2001, 'R') + R"("}}]})",
         "/texts/ITEM_KNIGHT_DESCRIPTION: a text of at most 2000 characters, got 2001"},
        {R"({"languages": [{"key": "ENG", "texts": {"TEXT_A": 3}}]})", "a text is a string"},
        {R"({"languages": [{"key": "ENG"}]})", "missing field \"texts\""},
        {R"({"languages": [{"key": "ENG", "texts": {}}, {"key": "ENG", "texts": {}}]})",
         "given twice"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.text);
        const ContentLoadResult bad = Load(With(BasePack(), "language.json", c.text));
        EXPECT_FALSE(bad.Ok());
        std::string errors;
        // The other messages are not compared: the reason only has to occur somewhere in the
        // joined errors.
        for (const ContentMessage& error : bad.errors) errors += error.ToString() + "\n";
        EXPECT_THAT(errors, HasSubstr(c.reason));
    }
}

// The definition texts a language leaves out are named and counted per field, over everything
// the screens name: the heroes and, through them, their skills and tiers (each once, however many
// heroes share it), and the stages' chapters. Only authored texts count, so SLIME, which has none,
// is never untranslated. A key nothing reads and a translation whose placeholders differ from
// the authored text are named too.
TEST(ContentLanguages, UntranslatedDefinitionTitlesAndDescriptionsAreCounted) {
    // Four titles can be translated here: KNIGHT, BASH, the tier T and chapter 1. Three
    // descriptions can be: those of KNIGHT, BASH and S1. The tier is shared by both heroes and
    // counts once.
    Files files = BasePack();
    files["tiers.json"] = R"({"tiers": [{"id": "T", "title": "Common", "maxLevel": 10,
        "expTable": [10, 100, 1]}]})";
    files["skills.json"] = R"({"skills": [{"id": "BASH", "title": "Bash", "description": "Hits.",
        "usageScope": "Enemy", "attacks": [{"attackScope": "SelectedTarget"}]}]})";
    files["heroes.json"] = R"({"heroes": [
        {"id": "KNIGHT", "title": "Knight", "description": "Brave.", "itemTier": "T",
         "model": "m_knight", "skills": ["BASH"]},
        {"id": "SLIME", "itemTier": "T", "model": "m_slime"}]})";
    files["stages.json"] = R"({"stages": [{"id": "S1", "chapter": "1", "chapterTitle": "Coast",
        "description": "{0} waves", "waves": [{"foes": [{"character": "SLIME", "level": 1}]}]}]})";
    // The English file translates no definitions and is not counted for it, because the authored
    // texts stand in for them. Its three entries include one with swapped letters,
    // SKILL_BASH_TITEL, which no lookup will ever ask for.
    files = With(files, "language-eng.json", R"({"languages": [{"key": "ENG", "texts": {
        "TEXT_A": "A", "TEXT_OF_THE_GAME": "B", "SKILL_BASH_TITEL": "Bash"}}]})");
    // Has all seven definition texts, so it counts as fully translated in spite of its other
    // mistakes. ITEM_SLIME_TITLE is accepted as well: SLIME has no authored title, but the key
    // fits an existing hero.
    files = With(files, "language-deu.json", R"({"languages": [{"key": "DEU", "texts": {
        "TEXT_A": "A", "TEXT_OF_THE_GAME": "B", "ITEM_KNIGHT_TITLE": "Ritter {0}",
        "ITEM_KNIGHT_DESCRIPTION": "Tapfer.", "SKILL_BASH_TITLE": "Hieb",
        "SKILL_BASH_DESCRIPTION": "Trifft.", "TIER_T_TITLE": "Gewöhnlich",
        "STAGE_S1_DESCRIPTION": "{0} Wellen", "CHAPTER_1_TITLE": "Küste",
        "ITEM_SLIME_TITLE": "Schleim", "ITEM_KNIGHT_TITEL": "Ritter", "TEXT_B": "B"}}]})");
    // Translates one title and one description, which leaves 4 - 1 = 3 titles and 3 - 1 = 2
    // descriptions. Its stage description has lost the {0}, which is a warning about the
    // placeholder and does not make it untranslated.
    files = With(files, "language-jpn.json", R"({"languages": [{"key": "JPN", "texts": {
        "TEXT_A": "A", "TEXT_OF_THE_GAME": "B", "ITEM_KNIGHT_TITLE": "騎士",
        "STAGE_S1_DESCRIPTION": "ウェーブ"}}]})");
    const ContentLoadResult result = Load(files);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(Texts(result.errors));

    // No keys of the program are passed in. TEXT_A and TEXT_OF_THE_GAME are still taken as known
    // because the English file lists them, while TEXT_B, which only the German file has, is
    // reported as read by nothing.
    const LanguageFindings findings = CheckLanguages(*result.database, {});
    EXPECT_EQ(findings.definitions,
              "definitions: 4 titles, 3 descriptions, DEU all translated, JPN 3 titles and 2 "
              "descriptions untranslated");
    // The order is left open, but the list is complete: each of the five texts that Japanese lacks
    // appears once, even the tier's title, which two heroes share.
    EXPECT_THAT(
        Texts(findings.warnings),
        ::testing::UnorderedElementsAre(
            // The reference language is the game's own list, but a definition key it holds is
            // checked against the definitions.
            "language-eng.json: /texts/SKILL_BASH_TITEL: \"SKILL_BASH_TITEL\" is read by nothing; "
            "its text is never shown; did you mean \"SKILL_BASH_TITLE\"?",
            "language-deu.json: /texts/ITEM_KNIGHT_TITEL: \"ITEM_KNIGHT_TITEL\" is read by "
            "nothing; its text is never shown; did you mean \"ITEM_KNIGHT_TITLE\"?",
            "language-deu.json: /texts/TEXT_B: \"TEXT_B\" is read by nothing; its text is never "
            "shown; did you mean \"TEXT_A\"?",
            "language-deu.json: /texts/ITEM_KNIGHT_TITLE: the placeholders differ from the "
            "authored title ({0} against none)",
            "language-jpn.json: /texts/STAGE_S1_DESCRIPTION: the placeholders differ from the "
            "authored description (none against {0})",
            "language-jpn.json: /texts: \"SKILL_BASH_TITLE\" is missing; the authored title is "
            "shown",
            "language-jpn.json: /texts: \"SKILL_BASH_DESCRIPTION\" is missing; the authored "
            "description is shown",
            "language-jpn.json: /texts: \"ITEM_KNIGHT_DESCRIPTION\" is missing; the authored "
            "description is shown",
            "language-jpn.json: /texts: \"TIER_T_TITLE\" is missing; the authored title is shown",
            "language-jpn.json: /texts: \"CHAPTER_1_TITLE\" is missing; the authored title is "
            "shown"));
}

}  // namespace
}  // namespace vantorra::data::loader
