// The summary line and the export lines of a loaded database.
#include "data/loader/ContentReport.h"

#include <set>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/IapPackage.h"
#include "data/LootBox.h"
#include "data/Stage.h"

namespace vantorra::data::loader {

namespace {

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Line(const char* kind, const std::string& id, const std::string& json) {
    return std::string(kind) + "\t" + id + "\t" + json;
}

}  // namespace

std::string ContentSummary(const GameDatabase& db) {
    size_t heroes = 0;
    size_t equipment = 0;
    // Tiers and skills have no map of their own; count the distinct ones the items use.
    std::set<const void*> tiers;
    std::set<const void*> skills;
    for (const auto& [id, item] : db.Items()) {
        if (item->itemTier != nullptr) tiers.insert(item->itemTier);
        if (const auto* hero = dynamic_cast<const CharacterItem*>(item)) {
            ++heroes;
            skills.insert(hero->skills.begin(), hero->skills.end());
        } else if (dynamic_cast<const EquipmentItem*>(item) != nullptr) {
            ++equipment;
        }
    }
    size_t waves = 0;
    for (const auto& [id, stage] : db.Stages()) {
        if (const auto* turnBased = dynamic_cast<const Stage*>(stage)) {
            waves += turnBased->waves.size();
        }
    }
    return Count(tiers.size(), "tier", "tiers") + ", " + Count(heroes, "hero", "heroes") + ", " +
           Count(equipment, "equipment", "equipment") + ", " +
           Count(skills.size(), "skill", "skills") + ", " +
           Count(db.Stages().Size(), "stage", "stages") + " (" + Count(waves, "wave", "waves") +
           "), " + Count(db.LootBoxes().Size(), "loot box", "loot boxes") + ", " +
           Count(db.IapPackages().Size(), "package", "packages") + ", " +
           Count(db.Formations().Size(), "formation", "formations") + ", " +
           Count(db.Currencies().Size(), "currency", "currencies") + ", " +
           Count(db.fakePlayers.size(), "helper", "helpers") + ", " +
           Count(db.startCharacters.size(), "start character", "start characters") + ", " +
           Count(db.startItems.size(), "start item", "start items");
}

std::vector<std::string> ExportLines(const GameDatabase& db) {
    std::vector<std::string> lines;
    for (const auto& [id, item] : db.Items()) {
        const char* kind =
            dynamic_cast<const CharacterItem*>(item) != nullptr ? "CharacterItem" : "EquipmentItem";
        lines.push_back(Line(kind, id, item->ToJson()));
    }
    for (const auto& [id, currency] : db.Currencies()) {
        lines.push_back(Line("Currency", id, currency->ToJson()));
    }
    for (const auto& [id, stamina] : db.Staminas()) {
        lines.push_back(Line("Stamina", id, stamina->ToJson()));
    }
    for (const auto& [id, formation] : db.Formations()) {
        lines.push_back(Line("Formation", id, formation->ToJson()));
    }
    for (const auto& [id, stage] : db.Stages()) lines.push_back(Line("Stage", id, stage->ToJson()));
    for (const auto& [id, box] : db.LootBoxes())
        lines.push_back(Line("LootBox", id, box->ToJson()));
    for (const auto& [id, package] : db.IapPackages()) {
        lines.push_back(Line("IapPackage", id, package->ToJson()));
    }
    return lines;
}

}  // namespace vantorra::data::loader
