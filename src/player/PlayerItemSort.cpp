// The item list sort orders. Each record's key and free flag is worked out once per sort, not
// once per comparison: a key may be a curve evaluation and freedom a walk over the formations.
#include "player/PlayerItemSort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "data/CalculationAttributes.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"

namespace vantorra::player {

namespace {

struct Keyed {
    std::shared_ptr<PlayerItem> item;
    bool free = false;
    double key = 0;
};

template <class KeyOf>
void SortBy(PlayerItemSort::List& items, KeyOf keyOf) {
    // The ids any formation slot holds; the same test as PlayerFormation::ContainsDataWithItemId,
    // done once for the whole list.
    std::unordered_set<std::string> inFormation;
    for (const auto& [id, slot] : PlayerFormation::DataMap()) {
        if (!slot->ItemId().empty()) inFormation.insert(slot->ItemId());
    }
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        Keyed entry{std::move(item)};
        if (entry.item != nullptr) {
            entry.free = inFormation.count(entry.item->Id()) == 0 &&
                         entry.item->EquippedByItem() == nullptr;
            const double key = keyOf(*entry.item);
            // NaN would break the ordering the sort relies on.
            entry.key = std::isnan(key) ? -std::numeric_limits<double>::infinity() : key;
        }
        keyed.push_back(std::move(entry));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if ((a.item == nullptr) != (b.item == nullptr)) return a.item == nullptr;
        if (a.item == nullptr) return false;
        if (a.free != b.free) return !a.free;
        return a.key > b.key;
    });
    for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].item);
}

template <float data::CalculationAttributes::*Field>
double AttributeKey(const PlayerItem& item) {
    const auto attributes = item.Attributes();
    if (!attributes) return -std::numeric_limits<double>::infinity();
    return (*attributes).*Field;
}

}  // namespace

void PlayerItemSort::SortLevel(List& items) {
    SortBy(items, [](const PlayerItem& item) { return item.Level(); });
}
void PlayerItemSort::SortSellPrice(List& items) {
    SortBy(items, [](const PlayerItem& item) { return item.SellPrice(); });
}
void PlayerItemSort::SortRewardExp(List& items) {
    SortBy(items, [](const PlayerItem& item) { return item.RewardExp(); });
}
void PlayerItemSort::SortHp(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::hp>);
}
void PlayerItemSort::SortPAtk(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::pAtk>);
}
void PlayerItemSort::SortPDef(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::pDef>);
}
void PlayerItemSort::SortMAtk(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::mAtk>);
}
void PlayerItemSort::SortMDef(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::mDef>);
}
void PlayerItemSort::SortSpd(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::spd>);
}
void PlayerItemSort::SortEva(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::eva>);
}
void PlayerItemSort::SortAcc(List& items) {
    SortBy(items, AttributeKey<&data::CalculationAttributes::acc>);
}

}  // namespace vantorra::player
