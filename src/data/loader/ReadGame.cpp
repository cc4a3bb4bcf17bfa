// Reading the game-wide settings (the "game" section) and the made-up helper players ("helpers").
#include "data/loader/PackBuilder.h"

#include <set>

namespace vantorra::data::loader {

// Reads the game-wide settings into the database, along with helper players and star chests.
// ReadGame walks the section from top to bottom, handing currencies, formation rows, elements and
// star chests to smaller readers and turning ids into pointers through the Ref calls. Lists are
// read entry by entry, so a bad entry does not stop the ones after it. The block chance test scans
// the items already in the database, so heroes, their skills and equipment have to be read before
// the game section.
const EnumNames<BattleRow> kBattleRows = {{"front", BattleRow::Front}, {"back", BattleRow::Back}};

namespace {

const EnumNames<StaminaUnit> kStaminaUnits = {
    {"Seconds", StaminaUnit::Seconds},
    {"Minutes", StaminaUnit::Minutes},
    {"Hours", StaminaUnit::Hours},
    {"Days", StaminaUnit::Days},
};

// Leaves the id to the callers, because they treat a missing one differently: the soft and hard
// currency can do without it, an entry of "currencies" cannot.
void ReadCurrencyFields(ObjectReader& reader, Currency& currency) {
    reader.Icon("icon", currency.icon);
    reader.Int("startAmount", currency.startAmount, 0, INT_MAX, "cannot be negative");
    reader.Bool("showInHeader", currency.showInHeader);
}

void ReadCurrency(ObjectReader& game, std::string_view key, Currency& currency) {
    const Node node = game.Field(key);
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    // The id is optional here: when the key is left out, the currency keeps the id it already has.
    // RequiredText is asked only once the key is there.
    if (reader.Field("id").Present()) reader.RequiredText("id", currency.id);
    ReadCurrencyFields(reader, currency);
}

// Whether anything in the pack can give a character a chance to block.
bool AnythingBlocks(const GameDatabase& db) {
    // Stops at the first chance above 0, trying the base attributes before the longer walk through
    // the items.
    if (db.characterBaseAttributes.blockChance > 0) return true;
    for (const BaseItem* item : db.items) {
        // db.items mixes the item kinds, and dynamic_cast gives null for an item of another kind,
        // so each item enters only the branch that fits it.
        if (const auto* piece = dynamic_cast<const EquipmentItem*>(item)) {
            if (piece->extraAttributes.blockChance > 0) return true;
        }
        if (const auto* hero = dynamic_cast<const CharacterItem*>(item)) {
            for (const BaseSkill* skill : hero->skills) {
                // A buff counts only through a hero that has its skill; a skill no hero uses does
                // not make blocking possible.
                for (const BaseSkillBuff* buff : skill->GetBuffs()) {
                    if (buff->attributes.blockChance > 0) return true;
                }
            }
        }
    }
    return false;
}

// "rows": ["front", "front", "back"], one entry a slot from position 0.
void ReadFormationRows(ObjectReader& reader, Formation& formation) {
    const Node rows = reader.Field("rows");
    if (!rows.Present()) return;
    if (!rows.value->is_array()) {
        rows.ExpectArray();
        return;
    }
    // Too long a list is refused as a whole, before anything is added. A shorter one is accepted,
    // and the slots past its end get no entry in `rows`.
    if (rows.value->size() > static_cast<size_t>(Formation::kSlotCount)) {
        rows.Error("a formation has " + std::to_string(Formation::kSlotCount) + " slots");
        return;
    }
    for (const Node& entry : rows.Entries()) {
        // None doubles as the mark for a name that was not found.
        BattleRow row = BattleRow::None;
        // A value that is not text becomes an empty name, which matches no known row and so gets
        // the same error as a misspelt one.
        const std::string name = entry.value->is_string() ? entry.value->get<std::string>() : "";
        for (const auto& [known, value] : kBattleRows) {
            if (name == known) row = value;
        }
        if (row == BattleRow::None) entry.Error("a row is \"front\" or \"back\"");
        // Added even after an error, so the later entries keep their positions: "front", "middle",
        // "back" gives front, None, back, with back still at position 2.
        formation.rows.push_back(row);
    }
}

// "rowThreat": {"front": 3, "back": 1}; "elements": [{"id": "FIRE", "title": "Fire"}];
// "elementAdvantages": [{"attacker": "FIRE", "defender": "WOOD", "damageRate": 1.3,
// "hitRate": 1.3}].
void ReadTactics(ObjectReader& reader, GameDatabase& game) {
    const Node threatNode = reader.Field("rowThreat");
    ObjectReader threat(threatNode);
    if (threatNode.Present() && threat.Valid()) {
        // Scratch values: game.rows changes only when Float returns true, and otherwise keeps the
        // threat it already had. The two rows are handled apart, so one can be set without the
        // other.
        float front = 1, back = 1;
        if (threat.Float("front", front, 0, 1e6, "a threat is between 0 and 1000000"))
            game.rows.frontThreat = front;
        if (threat.Float("back", back, 0, 1e6, "a threat is between 0 and 1000000"))
            game.rows.backThreat = back;
    }
    // Filled by the elements loop and read by the advantages loop, so the elements have to come
    // first whatever their order in the pack.
    std::set<std::string> known;
    for (const Node& entry : reader.Field("elements").Entries()) {
        ObjectReader elementReader(entry);
        if (!elementReader.Valid()) continue;
        ElementInfo element;
        if (!elementReader.RequiredText("id", element.id)) continue;
        elementReader.Text("title", element.title, kMaxTitleCharacters);
        // The set takes its own copy of the id, so it stays usable for the advantages after the
        // element itself is moved away.
        if (!known.insert(element.id).second) {
            elementReader.Field("id").Warning("duplicate element id \"" + element.id +
                                              "\"; the first one is used");
            continue;
        }
        game.elements.elements.push_back(std::move(element));
    }
    for (const Node& entry : reader.Field("elementAdvantages").Entries()) {
        ObjectReader advantageReader(entry);
        if (!advantageReader.Valid()) continue;
        ElementAdvantage advantage;
        bool ok = advantageReader.RequiredText("attacker", advantage.attacker);
        // The call stands before `&& ok` so that the defender is read even when the attacker
        // failed; the other way round, it would be skipped.
        ok = advantageReader.RequiredText("defender", advantage.defender) && ok;
        for (const auto* side : {"attacker", "defender"}) {
            const std::string& id =
                std::string_view(side) == "attacker" ? advantage.attacker : advantage.defender;
            // Looks up ids only while both were read and none has failed. With FIRE as the only
            // element, FIRE against WOOD gets an error at the defender and is dropped; if both ids
            // are unknown, only the attacker is reported.
            if (ok && known.count(id) == 0) {
                advantageReader.Field(side).Error("no element \"" + id +
                                                  "\" in the game's elements");
                ok = false;
            }
        }
        // The rates are read even when the advantage is about to be dropped, so they go through
        // their range checks in the same load.
        advantageReader.Float("damageRate", advantage.damageRate, 0.01, 100,
                              "a rate is between 0.01 and 100");
        advantageReader.Float("hitRate", advantage.hitRate, 0.01, 100,
                              "a rate is between 0.01 and 100");
        if (ok) game.elements.advantages.push_back(std::move(advantage));
    }
}

}  // namespace

void PackBuilder::ReadHelper(const Node& node, FakePlayer& helper) {
    ObjectReader reader(node);
    reader.RequiredText("profileName", helper.profileName);
    if (reader.Required("level")) {
        reader.Int("level", helper.level, 1, INT_MAX, "a player is at least level 1");
    }
    if (reader.Required("mainCharacter")) {
        // Read before the character's level, because the clamp below needs the hero's tier. The
        // result can be null, which is tested there.
        helper.mainCharacter = RefHero(reader.Field("mainCharacter"));
    }
    // Set before the read, so a helper without this field has a level 1 character.
    helper.mainCharacterLevel = 1;
    // Clamping needs both a level that was read and a hero that was found. Without the hero there
    // is no tier to take a maximum from, so the level stays as read.
    if (reader.Int("mainCharacterLevel", helper.mainCharacterLevel, 1, INT_MAX,
                   "a character is at least level 1") &&
        helper.mainCharacter != nullptr) {
        helper.mainCharacterLevel =
            ClampToMaxLevel(reader.Field("mainCharacterLevel"), helper.mainCharacterLevel,
                            helper.mainCharacter->itemTier, "the helper's character");
    }
}

void PackBuilder::ReadGame(const Node& node) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    GameDatabase& game = *db;
    reader.Int("playerMaxLevel", game.playerMaxLevel, 1, INT_MAX,
               "the player can reach at least level 1");
    reader.Curve("playerExpTable", game.playerExpTable, true);
    ReadCurrency(reader, "softCurrency", game.softCurrency);
    ReadCurrency(reader, "hardCurrency", game.hardCurrency);
    for (const Node& entry : reader.Field("currencies").Entries()) {
        ObjectReader currencyReader(entry);
        if (!currencyReader.Valid()) continue;
        Currency currency;
        // Unlike the soft and hard currency, these have no id to fall back on, so an entry without
        // one, or with an empty one, is left out.
        if (!currencyReader.RequiredText("id", currency.id) || currency.id.empty()) continue;
        ReadCurrencyFields(currencyReader, currency);
        game.currencies.push_back(std::move(currency));
        // Grows together with game.currencies: one node for each currency kept from this list, in
        // the same order. A skipped entry adds to neither, so new conditions belong above both
        // lines.
        pendingCurrencies_.push_back(entry);
    }

    const Node staminaNode = reader.Field("stageStamina");
    ObjectReader stamina(staminaNode);
    if (stamina.Valid()) {
        Stamina& s = game.stageStamina;
        // Optional in the same way as the id of the soft and hard currency: left out, the stamina
        // keeps the one it has.
        if (stamina.Field("id").Present()) stamina.RequiredText("id", s.id);
        stamina.Icon("icon", s.icon);
        stamina.Curve("maxAmountTable", s.maxAmountTable, true);
        stamina.Enum("recoverUnit", s.recoverUnit, kStaminaUnits);
        // Recovery divides the time passed by this, so a stamina that recovers needs 1 or more.
        if (stamina.Required("recoverDuration")) {
            stamina.Int("recoverDuration", s.recoverDuration, 1, INT_MAX,
                        "one point takes at least 1 unit to recover");
        }
    }

    const Node formations = reader.Field("stageFormations");
    if (formations.Present() && formations.value->is_array()) {
        // A list in the pack replaces the formations already there instead of adding to them.
        // Without the key, or with a value that is not an array, they stay as they are.
        game.stageFormations.clear();
        std::set<std::string> seen;
        for (const Node& entry : formations.Entries()) {
            ObjectReader formationReader(entry);
            if (!formationReader.Valid()) continue;
            Formation formation;
            if (!formationReader.RequiredText("id", formation.id)) continue;
            formationReader.Text("title", formation.title, kMaxTitleCharacters);
            formationReader.Icon("icon", formation.icon);
            // Rows that are refused do not cost the formation its place; it is still added, with
            // whatever rows were read.
            ReadFormationRows(formationReader, formation);
            if (!seen.insert(formation.id).second) {
                formationReader.Field("id").Warning("duplicate formation id \"" + formation.id +
                                                    "\"; the first one is used");
            }
            game.stageFormations.push_back(std::move(formation));
        }
        // A new player's selected formation is the first one.
        if (formations.value->empty()) formations.Error("at least one formation is needed");
    } else if (formations.Present()) {
        formations.ExpectArray();
    }

    ReadTactics(reader, game);

    // [{"id": "OFFHAND", "title": "Off-hand"}]: the names the equipment screens show.
    for (const Node& entry : reader.Field("equipPositions").Entries()) {
        ObjectReader positionReader(entry);
        if (!positionReader.Valid()) continue;
        std::string id;
        std::string title;
        // Kept in a variable so that both fields are read before the entry is given up; an entry
        // lacking both is not cut short at the id.
        const bool named = positionReader.RequiredText("id", id);
        if (!positionReader.RequiredText("title", title, kMaxTitleCharacters) || !named) continue;
        // Looked up before Set, so a repeated id does not reach it and the first title stays.
        if (game.equipPositionTitles.Find(id) != nullptr) {
            positionReader.Field("id").Warning("duplicate equip position \"" + id +
                                               "\"; the first title is used");
            continue;
        }
        game.equipPositionTitles.Set(id, title);
    }

    // In this list and the two after it, an entry that does not resolve is left out and the rest
    // keep their order. Nothing here merges repeats: a hero listed twice is added twice.
    for (const Node& entry : reader.Field("startItems").Entries()) {
        ItemAmount amount;
        if (ReadItemAmount(entry, amount)) game.startItems.push_back(amount);
    }
    for (const Node& entry : reader.Field("startCharacters").Entries()) {
        if (const CharacterItem* hero = RefHero(entry)) game.startCharacters.push_back(hero);
    }
    for (const Node& entry : reader.Field("unlockStages").Entries()) {
        if (const Stage* stage = RefStage(entry)) game.unlockStages.push_back(stage);
    }
    // Has to come before the test below, which looks at the blockDamageRate just read. The items
    // are scanned only when that rate is 0 or less: a rate of 0 passes if nothing can block, but
    // is an error once one piece of equipment has a block chance of 0.1.
    reader.Stats("characterBaseAttributes", game.characterBaseAttributes);
    // A blocked hit divides by the total blockDamageRate; keep it positive where blocks happen.
    if (game.characterBaseAttributes.blockDamageRate <= 0 && AnythingBlocks(game)) {
        reader.Field("characterBaseAttributes")
            .Error(
                "blockDamageRate must be above 0 when anything gives a block chance "
                "(a blocked hit is divided by it)");
    }
    reader.Int("revivePrice", game.revivePrice, 0, INT_MAX, "a price cannot be negative");
    const bool minOk = reader.Float("minAtkVaryRate", game.minAtkVaryRate, -1, 10,
                                    "a damage variation is between -1 and 10");
    const bool maxOk = reader.Float("maxAtkVaryRate", game.maxAtkVaryRate, -1, 10,
                                    "a damage variation is between -1 and 10");
    // Compares the values now in the database, so a single given limit is measured against the one
    // already there. A minimum of 0.2 with a maximum of 0.1 is an error, while equal limits pass.
    // When neither was read, the pair is not questioned.
    if ((minOk || maxOk) && game.minAtkVaryRate > game.maxAtkVaryRate) {
        reader.Field("maxAtkVaryRate").Error("maxAtkVaryRate is below minAtkVaryRate");
    }
    reader.Bool("resetItemLevelAfterEvolve", game.resetItemLevelAfterEvolve);
    reader.Int("maxBattleTurns", game.maxBattleTurns, 1, INT_MAX,
               "a battle lasts at least 1 turn");
    const Node daily = reader.Field("dailyQuests");
    if (daily.Present()) ReadDailyQuests(daily);
    ReadStarChests(reader.Field("starChests"));
}

void PackBuilder::ReadStarChests(const Node& list) {
    // Lives for one call, so repeats are found within this list only.
    std::set<std::string> ids;
    for (const Node& entry : list.Entries()) {
        ObjectReader reader(entry);
        if (!reader.Valid()) continue;
        StarChest chest;
        // Stops at the first missing field, but the three reads below still run, since each stands
        // before its `&& ok`. One failure anywhere is enough to drop the chest.
        bool ok = reader.Required("id") && reader.Required("chapter") && reader.Required("stars");
        ok = reader.Text("id", chest.id, kMaxTitleCharacters) && ok;
        ok = reader.Text("chapter", chest.chapter) && ok;
        ok = reader.Int("stars", chest.stars, 1, INT_MAX, "a chest needs at least 1 star") && ok;
        // Read before the chest can be dropped, so the rewards of a refused chest are gone through
        // as well.
        ReadCurrencyAmounts(reader.Field("rewardCurrencies"), chest.rewardCurrencies);
        if (!ok) continue;
        // A player's opened chests are kept as one list of ids joined by commas.
        if (chest.id.empty() || chest.id.find(',') != std::string::npos) {
            reader.Field("id").Error("a star chest's id is not empty and holds no comma");
            continue;
        }
        // Only an id that passed the tests above is remembered, so a refused chest does not block
        // a later correct one with the same id. A repeat is an error here, where a repeated
        // element or formation only gets a warning.
        if (!ids.insert(chest.id).second) {
            reader.Field("id").Error("star chest \"" + chest.id + "\" is listed twice");
            continue;
        }
        db->starChests.push_back(chest);
    }
}

}  // namespace vantorra::data::loader
