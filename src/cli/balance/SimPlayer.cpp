// The simulated player's spending round: team, equipment, evolve, level-up, loot boxes.
#include "cli/balance/SimPlayer.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "cli/balance/SimSession.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/LootBox.h"
#include "engine/Random.h"
#include "player/ItemPower.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::cli::balance {

namespace {

using ItemPtr = std::shared_ptr<player::PlayerItem>;

const std::string& SelectedFormation() {
    static const std::string none;
    const auto current = player::Player::CurrentPlayer();
    return current != nullptr ? current->SelectedFormation() : none;
}

// The current player's items in an order that depends on what they are, not on their ids: two
// items that tie are alike in everything the rules look at, so either may come first.
std::vector<ItemPtr> MyItems() {
    const std::string& me = player::Player::CurrentPlayerId();
    std::vector<ItemPtr> items;
    for (const auto& [id, item] : player::PlayerItem::DataMap())
        if (item->PlayerId() == me) items.push_back(item);
    std::stable_sort(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
        if (a->DataId() != b->DataId()) return a->DataId() < b->DataId();
        if (a->Exp() != b->Exp()) return a->Exp() > b->Exp();
        return a->Amount() > b->Amount();
    });
    return items;
}

// A hero's own strength, without what it happens to wear now.
int BasePower(const player::PlayerItem& hero) {
    const auto attributes = hero.Attributes();
    return attributes ? player::AttributesPower(attributes->ApplyRates()) : 0;
}

// Sorted strongest first; ties keep MyItems' order.
template <class Power>
void SortByPower(std::vector<ItemPtr>& items, Power power) {
    std::stable_sort(items.begin(), items.end(),
                     [&](const ItemPtr& a, const ItemPtr& b) { return power(*a) > power(*b); });
}

// Slot position -> item id of the selected formation.
std::map<int, std::string> FormationSlots() {
    std::map<int, std::string> slots;
    const std::string& me = player::Player::CurrentPlayerId();
    for (const auto& [id, slot] : player::PlayerFormation::DataMap()) {
        if (slot->PlayerId() == me && slot->DataId() == SelectedFormation())
            slots[slot->Position()] = slot->ItemId();
    }
    return slots;
}

int Amount(const std::shared_ptr<player::PlayerCurrency>& currency) {
    return currency != nullptr ? currency->Amount() : 0;
}

// The strongest heroes into the team's slots; those already in keep their slot.
int ChooseTeam(SimSession& session) {
    std::vector<ItemPtr> heroes;
    for (const ItemPtr& item : MyItems())
        if (item->CharacterData() != nullptr) heroes.push_back(item);
    SortByPower(heroes, BasePower);
    if (heroes.size() > kTeamSize) heroes.resize(kTeamSize);
    std::set<std::string> wanted;
    for (const ItemPtr& hero : heroes) wanted.insert(hero->Id());

    std::map<int, std::string> slots = FormationSlots();
    std::vector<int> open;
    std::set<std::string> seated;
    for (int position = 0; position < kTeamSize; ++position) {
        const auto found = slots.find(position);
        if (found != slots.end() && wanted.count(found->second) != 0)
            seated.insert(found->second);
        else
            open.push_back(position);
    }
    int changes = 0;
    size_t next = 0;
    for (const ItemPtr& hero : heroes) {
        if (seated.count(hero->Id()) != 0 || next >= open.size()) continue;
        session.Service().SetFormation(hero->Id(), SelectedFormation(), open[next++]);
        ++changes;
    }
    if (changes > 0) session.ReloadTables();
    return changes;
}

// The pieces by their own power, each onto the first strong hero with that position free.
int EquipBest(SimSession& session) {
    std::vector<ItemPtr> team = Team();
    SortByPower(team, BasePower);
    std::vector<ItemPtr> pieces;
    for (const ItemPtr& item : MyItems())
        if (item->EquipmentData() != nullptr) pieces.push_back(item);
    SortByPower(pieces, [](const player::PlayerItem& piece) { return player::ItemPower(piece); });

    std::map<std::pair<std::string, std::string>, ItemPtr> worn;  // (hero, position) -> piece
    std::set<std::string> placed;
    for (const ItemPtr& piece : pieces) {
        for (const ItemPtr& hero : team) {
            for (const std::string& position : piece->EquipmentData()->equippablePositions) {
                if (placed.count(piece->Id()) != 0) break;
                if (worn.emplace(std::make_pair(hero->Id(), position), piece).second)
                    placed.insert(piece->Id());
            }
        }
    }
    int changes = 0;
    for (const auto& [slot, piece] : worn) {
        if (piece->EquipItemId() == slot.first && piece->EquipPosition() == slot.second) continue;
        session.Service().EquipItem(slot.first, piece->Id(), slot.second);
        ++changes;
    }
    // What no team hero wears any more goes back to the bag, free to feed to the others.
    for (const ItemPtr& piece : pieces) {
        if (placed.count(piece->Id()) != 0 || piece->EquipItemId().empty()) continue;
        session.Service().UnEquipItem(piece->Id());
        ++changes;
    }
    if (changes > 0) session.ReloadTables();
    return changes;
}

// Definition id -> amount the team's heroes will need to evolve (so it is not fed away).
std::map<std::string, int> KeptForEvolving(const std::vector<ItemPtr>& team) {
    std::map<std::string, int> kept;
    for (const ItemPtr& hero : team) {
        for (const auto& [dataId, amount] : hero->EvolveMaterials()) kept[dataId] += amount;
    }
    return kept;
}

int EvolveTeam(SimSession& session) {
    int evolves = 0;
    for (const ItemPtr& hero : Team()) {
        if (!hero->CanEvolve()) continue;
        if (Amount(player::PlayerCurrency::SoftCurrency()) < hero->EvolvePrice()) continue;
        // Worn pieces count: the player takes them off for it. Team heroes do not.
        service::ItemAmounts materials;
        std::vector<ItemPtr> takeOff;
        bool enough = true;
        const std::vector<ItemPtr> items = MyItems();
        for (const auto& [dataId, needed] : hero->EvolveMaterials()) {
            int still = needed;
            for (const ItemPtr& item : items) {
                if (still <= 0) break;
                if (item->DataId() != dataId || item->Id() == hero->Id()) continue;
                if (!item->InTeamFormations().empty()) continue;
                const int use = std::min(still, item->Amount());
                materials.Add(item->Id(), use);
                if (!item->EquipItemId().empty()) takeOff.push_back(item);
                still -= use;
            }
            enough = enough && still <= 0;
        }
        if (!enough) continue;
        for (const ItemPtr& piece : takeOff) session.Service().UnEquipItem(piece->Id());
        bool ok = false;
        session.Service().EvolveItem(hero->Id(), materials, [&](auto) { ok = true; });
        session.ReloadTables();
        if (ok) ++evolves;
    }
    return evolves;
}

// Spare items go to the team's lowest heroes first, up to their maximum level, while the gold
// lasts. Spare: in no formation, worn by nobody, and not kept for an evolve.
int LevelUpTeam(SimSession& session) {
    int levelUps = 0;
    std::vector<ItemPtr> team = Team();
    std::stable_sort(team.begin(), team.end(),
                     [](const ItemPtr& a, const ItemPtr& b) { return a->Level() < b->Level(); });
    std::set<std::string> used;
    for (const ItemPtr& target : team) {
        const player::PlayerItem* data = target.get();
        if (data->IsReachMaxLevel() || data->ItemData() == nullptr) continue;
        const int toMax =
            player::PlayerItem::CreateActorItemWithLevel(*data->ItemData(), data->MaxLevel())
                ->Exp() -
            data->Exp();
        std::map<std::string, int> kept = KeptForEvolving(team);
        std::vector<ItemPtr> spare;
        for (const ItemPtr& item : MyItems()) {
            if (item->Id() == target->Id() || !item->CanBeMaterial() || used.count(item->Id()) != 0)
                continue;
            if (int& keep = kept[item->DataId()]; keep > 0) {
                keep -= item->Amount();
                continue;
            }
            spare.push_back(item);
        }
        SortByPower(spare, [](const player::PlayerItem& item) { return item.RewardExp(); });
        int gold = Amount(player::PlayerCurrency::SoftCurrency());
        int gained = 0;
        service::ItemAmounts materials;
        for (const ItemPtr& item : spare) {
            if (gained >= toMax) break;
            const int price = item->Amount() * data->LevelUpPrice();
            if (price > gold) break;
            gold -= price;
            gained += item->Amount() * item->RewardExp();
            materials.Add(item->Id(), item->Amount());
            used.insert(item->Id());
        }
        if (materials.Empty()) continue;
        bool ok = false;
        session.Service().LevelUpItem(target->Id(), materials, [&](auto) { ok = true; });
        session.ReloadTables();
        if (ok) ++levelUps;
    }
    return levelUps;
}

// Each box of that currency in turn, its biggest pack that the currency still buys, until none
// does.
int OpenLootBoxes(SimSession& session, bool hardCurrency, uint32_t seed) {
    engine::Random::Seed(seed);
    int opened = 0;
    const data::GameDatabase& database = *data::GameDatabase::Current();
    const std::string& spent = hardCurrency ? database.hardCurrency.id : database.softCurrency.id;
    for (const auto& [id, box] : database.LootBoxes()) {
        if (box == nullptr || box->lootboxPacks.empty() || box->lootboxRewards.empty()) continue;
        if (box->PriceCurrencyId(database) != spent) continue;
        // A bound on the round, for packs that cost nothing.
        for (int round = 0; round < 100; ++round) {
            const int have = Amount(player::PlayerCurrency::Of(spent));
            int best = -1;
            for (size_t i = 0; i < box->lootboxPacks.size(); ++i) {
                const data::LootBoxPack& pack = box->lootboxPacks[i];
                if (pack.price > have || (pack.price <= 0 && round > 0)) continue;
                if (best < 0 || pack.openAmount > box->lootboxPacks[best].openAmount)
                    best = static_cast<int>(i);
            }
            if (best < 0) break;
            bool ok = false;
            session.Service().OpenLootBox(id, best, [&](auto) { ok = true; });
            session.ReloadTables();
            if (!ok) break;
            ++opened;
        }
    }
    return opened;
}

}  // namespace

std::vector<std::shared_ptr<player::PlayerItem>> Team() {
    std::vector<ItemPtr> team;
    for (const auto& [position, itemId] : FormationSlots()) {
        if (itemId.empty()) continue;
        ItemPtr item = player::PlayerItem::DataMap().Find(itemId);
        if (item != nullptr && item->CharacterData() != nullptr) team.push_back(item);
    }
    return team;
}

int TeamPower() {
    int power = 0;
    for (const ItemPtr& hero : Team()) power += player::ItemPower(*hero);
    return power;
}

SpendCounts SpendEverything(SimSession& session, uint32_t seed) {
    SpendCounts counts;
    // Gems buy nothing but boxes; gold also pays for evolving and levelling up, so its boxes get
    // what is left of it, and what they bring is fed on the next round.
    counts.boxes += OpenLootBoxes(session, true, seed);
    counts.teamChanges += ChooseTeam(session);
    counts.equips += EquipBest(session);
    counts.evolves += EvolveTeam(session);
    counts.levelUps += LevelUpTeam(session);
    counts.boxes += OpenLootBoxes(session, false, seed ^ 0x5F3759DFu);
    counts.teamChanges += ChooseTeam(session);
    counts.equips += EquipBest(session);
    return counts;
}

}  // namespace vantorra::cli::balance
