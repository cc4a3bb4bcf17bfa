// Reading a team file and giving its team to a simulated player.
#include "cli/balance/TeamFile.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/balance/SimPlayer.h"
#include "cli/balance/SimSession.h"
#include "data/BaseItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "engine/FileUtil.h"
#include "engine/Guid.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::cli::balance {

namespace {

using nlohmann::json;

// A record of the definition, for what the player layer works out from it (level range, evolve).
std::shared_ptr<player::PlayerItem> Probe(const std::string& dataId) {
    // The record is only a lookup handle: it enters no store and gets no level or owner. An
    // unknown id still yields an object, so callers test CharacterData() or EquipmentData() for
    // null.
    auto item = std::make_shared<player::PlayerItem>();
    item->SetDataId(dataId);
    return item;
}

// A missing level means 1. A bad one is reported and also answers 1, so the caller carries on and
// can report later faults in the same pass. The message goes straight into errors, so `where` must
// already contain the file path.
int ReadLevel(const json& entry, const std::string& where, int maxLevel,
              std::vector<std::string>& errors) {
    if (!entry.contains("level")) return 1;
    const json& level = entry["level"];
    // The type test comes first, so 20.5 or "20" is refused before get runs. Comparing as long
    // long keeps a huge number from being narrowed to int before it is checked against maxLevel.
    if (!level.is_number_integer() || level.get<long long>() < 1 ||
        level.get<long long>() > maxLevel) {
        errors.push_back(where + ".level: a whole number from 1 to " + std::to_string(maxLevel) +
                         " (the maximum level of its tier)");
        return 1;
    }
    return level.get<int>();
}

}  // namespace

// Faults of the whole file return at once with an empty team; a fault in one hero or piece is
// recorded and reading goes on. The result may therefore be partial, and is only fit for ApplyTeam
// when errors gained nothing.
TeamFile ReadTeamFile(const std::string& path, std::vector<std::string>& errors) {
    TeamFile team;
    const auto fail = [&](const std::string& where, const std::string& why) {
        errors.push_back(path + ": " + where + ": " + why);
    };
    // A team is a few heroes; a device or a FIFO named by mistake must not be read for ever.
    constexpr std::uintmax_t kMaxTeamFileBytes = 1u << 20;
    const engine::FileRead read = engine::ReadRegularFile(path, {.maxBytes = kMaxTeamFileBytes});
    if (!read.Ok()) {
        errors.push_back(read.Message(path));
        return team;
    }
    json root;
    try {
        root = json::parse(read.bytes);
    } catch (const json::exception& error) {
        errors.push_back(path + ": not JSON: " + error.what());
        return team;
    }
    // The order of these tests matters: indexing an array or a number by key throws, and this line
    // is outside the try block.
    if (!root.is_object() || !root.contains("heroes") || !root["heroes"].is_array() ||
        root["heroes"].empty()) {
        fail("heroes", "an array of one to " + std::to_string(kTeamSize) + " heroes is needed");
        return team;
    }
    const json& heroes = root["heroes"];
    // No return here: the loop below still checks the heroes that fit, so their faults are
    // reported along with the surplus.
    if (heroes.size() > static_cast<size_t>(kTeamSize))
        fail("heroes", "at most " + std::to_string(kTeamSize) + " heroes (the battle's slots)");
    for (size_t h = 0; h < heroes.size() && h < static_cast<size_t>(kTeamSize); ++h) {
        const std::string where = "heroes[" + std::to_string(h) + "]";
        const json& entry = heroes[h];
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            fail(where + ".id", "a hero id is needed");
            continue;
        }
        TeamHero hero;
        hero.id = entry["id"].get<std::string>();
        auto probe = Probe(hero.id);
        if (probe->CharacterData() == nullptr) {
            fail(where + ".id", "no hero \"" + hero.id + "\" in the content");
            continue;
        }
        if (entry.contains("evolve")) {
            const json& evolve = entry["evolve"];
            if (!evolve.is_number_integer() || evolve.get<long long>() < 0) {
                fail(where + ".evolve", "a whole number of evolve steps, 0 or more");
            } else {
                // Each step replaces the probe by one of the next form, so evolve 2 follows two
                // links. A count beyond the last form stops at the first missing link with one
                // error, and the probe keeps the last form reached.
                for (long long step = 0; step < evolve.get<long long>(); ++step) {
                    if (probe->EvolveItem() == nullptr) {
                        fail(where + ".evolve", "\"" + probe->DataId() + "\" evolves no further");
                        break;
                    }
                    probe = Probe(probe->EvolveItem()->Id());
                }
            }
        }
        // Must come after the evolve steps: both the stored id and the level limit are those of
        // the evolved form, not of the id in the file.
        hero.id = probe->DataId();
        hero.level = ReadLevel(entry, path + ": " + where, probe->MaxLevel(), errors);
        // Positions already claimed on this hero; a fresh set for each hero.
        std::set<std::string> taken;
        const json equipment = entry.value("equipment", json::array());
        if (!equipment.is_array()) fail(where + ".equipment", "an array of equipment");
        for (size_t e = 0; equipment.is_array() && e < equipment.size(); ++e) {
            const std::string at = where + ".equipment[" + std::to_string(e) + "]";
            const json& piece = equipment[e];
            TeamPiece worn;
            if (piece.is_string()) {
                worn.id = piece.get<std::string>();
            } else if (piece.is_object() && piece.contains("id") && piece["id"].is_string()) {
                worn.id = piece["id"].get<std::string>();
            } else {
                fail(at, "an equipment id, or {\"id\": ..., \"level\": ...}");
                continue;
            }
            const auto pieceProbe = Probe(worn.id);
            const data::EquipmentItem* definition = pieceProbe->EquipmentData();
            // Also catches an id that exists in the content but has no equipment data.
            if (definition == nullptr) {
                fail(at, "no equipment \"" + worn.id + "\" in the content");
                continue;
            }
            // A piece written as a bare id keeps level 1 from TeamPiece.
            if (piece.is_object())
                worn.level = ReadLevel(piece, path + ": " + at, pieceProbe->MaxLevel(), errors);
            // The insert tests and claims a position in one step. With positions P and Q, a first
            // copy takes P, a second takes Q and a third is refused below. Earlier pieces are
            // never moved to make room, so the order in the file can decide whether a set fits.
            for (const std::string& position : definition->equippablePositions) {
                if (taken.insert(position).second) {
                    worn.position = position;
                    break;
                }
            }
            if (worn.position.empty()) {
                fail(at, "\"" + worn.id + "\" has no position left free on this hero");
                continue;
            }
            hero.equipment.push_back(worn);
        }
        team.heroes.push_back(hero);
    }
    return team;
}

// Needs a team that ReadTeamFile accepted without errors, since the ids are used here without a
// null check. Items are replaced in one transaction, then the formation is set from the new hero
// ids, then the tables are reloaded.
void ApplyTeam(SimSession& session, const TeamFile& team) {
    service::RulesGameService& service = session.Service();
    const std::string playerId = player::Player::CurrentPlayerId();
    std::vector<std::string> heroIds;
    service.Store().RunTransaction([&] {
        for (const auto& item : service.Store().ListItems(playerId))
            service.Store().DeleteItem(item->Id());
        const auto insert = [&](const std::string& dataId, int level, const std::string& wearer,
                                const std::string& position) {
            // The definition only supplies the starting values; the fresh id keeps two copies of
            // the same hero or piece apart as separate records.
            const auto record =
                player::PlayerItem::CreateActorItemWithLevel(*Probe(dataId)->ItemData(), level);
            record->SetId(engine::NewGuid());
            record->SetPlayerId(playerId);
            record->SetAmount(1);
            record->SetEquipItemId(wearer);
            record->SetEquipPosition(position);
            service.Store().InsertItem(*record);
            return record->Id();
        };
        // The hero goes in before its equipment because each piece stores the hero's new id as its
        // wearer.
        for (const TeamHero& hero : team.heroes) {
            const std::string heroId = insert(hero.id, hero.level, "", "");
            heroIds.push_back(heroId);
            for (const TeamPiece& piece : hero.equipment)
                insert(piece.id, piece.level, heroId, piece.position);
        }
    });
    const std::string formation = player::Player::CurrentPlayer()->SelectedFormation();
    std::set<int> rows;  // the slots the start team had; the team may be smaller
    for (const auto& [id, slot] : player::PlayerFormation::DataMap())
        if (slot->PlayerId() == playerId && slot->DataId() == formation)
            rows.insert(slot->Position());
    // With two heroes and old rows at 0 to 3, slots 0 and 1 get the new heroes, 2 and 3 are set to
    // an empty id so no old hero stays there, and 4 is left alone because it had no row.
    for (int position = 0; position < kTeamSize; ++position) {
        if (position < static_cast<int>(heroIds.size()))
            service.SetFormation(heroIds[position], formation, position);
        else if (rows.count(position) != 0)
            service.SetFormation("", formation, position);
    }
    // Last, so that the reload comes after both the item and the formation changes.
    session.ReloadTables();
}

}  // namespace vantorra::cli::balance
