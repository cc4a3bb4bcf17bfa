// Building the database's lookup maps, and the process-wide database pointer.
#include "data/GameDatabase.h"

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/CharacterItem.h"
#include "data/IapPackage.h"
#include "data/LootBox.h"

namespace vantorra::data {

namespace {

const GameDatabase* g_current = nullptr;

// Inserts each present entry with a non-empty, not yet listed id, in list order.
template <class V, class List>
void AddAll(GameDatabase::IdMap<V>& map, const List& list) {
    for (const auto* entry : list) {
        if (entry == nullptr || entry->Id().empty()) continue;
        map.Add(entry->Id(), entry);
    }
}

}  // namespace

GameDatabase::GameDatabase()
    : stageFormations{Formation{"STAGE_FORMATION_A"}, Formation{"STAGE_FORMATION_B"},
                      Formation{"STAGE_FORMATION_C"}} {}

void GameDatabase::Setup() {
    items_.Clear();
    currencies_.Clear();
    staminas_.Clear();
    formations_.Clear();
    stages_.Clear();
    lootBoxes_.Clear();
    iapPackages_.Clear();

    items_.Reserve(items.size() + startItems.size() + startCharacters.size());
    AddAll(items_, items);
    for (const ItemAmount& start : startItems) {
        if (start.item != nullptr && !start.item->Id().empty()) {
            items_.Add(start.item->Id(), start.item);
        }
    }
    AddAll(items_, startCharacters);

    // Put, not add: a hard currency sharing the soft currency's id replaces it.
    currencies_.Set(softCurrency.id, &softCurrency);
    currencies_.Set(hardCurrency.id, &hardCurrency);
    // The named two win over a further currency of the same id (the loader warns about it).
    for (const Currency& currency : currencies) {
        if (!currency.id.empty()) currencies_.Add(currency.id, &currency);
    }
    staminas_.Set(stageStamina.id, &stageStamina);

    for (const Formation& formation : stageFormations) {
        if (!formation.id.empty()) formations_.Add(formation.id, &formation);
    }

    stages_.Reserve(stages.size() + unlockStages.size());
    AddAll(stages_, stages);
    AddAll(stages_, unlockStages);
    AddAll(lootBoxes_, lootBoxes);
    AddAll(iapPackages_, iapPackages);
}

const Currency* GameDatabase::FindCurrency(const std::string& id) const {
    return currencies_.Get(id);
}

const GameDatabase* GameDatabase::Current() {
    return g_current;
}

void GameDatabase::SetCurrent(const GameDatabase* database) {
    g_current = database;
}

}  // namespace vantorra::data
