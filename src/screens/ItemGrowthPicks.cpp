// Rarity ranks, evolve needs and the level-up fill (ItemGrowthPicks.h).
#include "screens/ItemGrowthPicks.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "data/GameDatabase.h"
#include "data/ItemTier.h"

namespace vantorra::screens {

using player::PlayerItem;

namespace {
std::set<uint16_t> TierWeights() {
    std::set<uint16_t> weights;
    if (const data::GameDatabase* db = data::GameDatabase::Current()) {
        for (const data::ItemTier* tier : db->tiers) {
            if (tier != nullptr && tier->sortWeight > 0) weights.insert(tier->sortWeight);
        }
    }
    return weights;
}
}  // namespace

int TierRank(const data::ItemTier* tier) {
    if (tier == nullptr || tier->sortWeight == 0) return 0;
    const auto weights = TierWeights();
    const auto below = std::distance(weights.begin(), weights.lower_bound(tier->sortWeight));
    return static_cast<int>(below) + 1;
}

bool IsRareOrBetter(const PlayerItem& item) {
    return TierRank(item.Tier()) > 1;
}

std::string TierStars(const data::ItemTier* tier) {
    const int rank = TierRank(tier);
    if (rank == 0) return {};
    const int all = std::max(rank, static_cast<int>(TierWeights().size()));
    std::string stars;
    for (int i = 0; i < all; ++i) stars += i < rank ? "\u2605" : "\u2606";
    return stars;
}

std::vector<MaterialPick> FillLevelUpMaterials(const PlayerItem& target) {
    std::vector<MaterialPick> picks;
    int64_t missing = target.ExpToMaxLevel();
    if (missing <= 0 || !target.CanLevelUp()) return picks;
    const bool hero = target.CharacterData() != nullptr;
    // The kinds some owned hero or piece still evolves with, gathered once.
    std::unordered_set<std::string> evolveKinds;
    for (const auto& [id, owner] : PlayerItem::DataMap()) {
        if (!owner || owner->PlayerId() != target.PlayerId() || owner->EvolveItem() == nullptr)
            continue;
        for (const auto& [kind, amount] : owner->EvolveMaterials()) evolveKinds.insert(kind);
    }
    std::vector<std::shared_ptr<const PlayerItem>> candidates;
    for (const auto& [id, item] : PlayerItem::DataMap()) {
        if (!item || item->Id() == target.Id() || item->PlayerId() != target.PlayerId()) continue;
        if (hero ? item->CharacterData() == nullptr : item->EquipmentData() == nullptr) continue;
        if (item->Locked() || !item->CanBeMaterial() || IsRareOrBetter(*item)) continue;
        if (item->RewardExp() <= 0 || evolveKinds.count(item->DataId()) != 0) continue;
        candidates.push_back(item);
    }
    // Cheapest first: the least experience per unit, then the lowest level; the table order
    // breaks ties so that a fill is the same every time.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a->RewardExp() != b->RewardExp()) return a->RewardExp() < b->RewardExp();
        return a->Level() < b->Level();
    });
    const int64_t needed = missing;
    int64_t total = 0;
    for (const auto& item : candidates) {
        if (missing <= 0) break;
        const int64_t unit = item->RewardExp();
        const int64_t wanted = (missing + unit - 1) / unit;
        const int amount = static_cast<int>(std::min<int64_t>(wanted, item->Amount()));
        if (amount <= 0) continue;
        picks.push_back({item, amount});
        missing -= amount * unit;
        total += amount * unit;
    }
    // A larger unit taken last can make the cheap ones before it unneeded; those stay in the bag,
    // as the service would refuse them (a unit the top level does not need).
    while (!picks.empty() && total - picks.front().item->RewardExp() >= needed) {
        total -= picks.front().item->RewardExp();
        if (--picks.front().amount == 0) picks.erase(picks.begin());
    }
    return picks;
}

}  // namespace vantorra::screens
