// A loot box on offer: which currency pays, the packs it is sold in and its weighted rewards.
// Buying one is the service's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/BaseGameData.h"
#include "data/ItemAmount.h"
#include "data/PresentationRef.h"
#include "data/WeightedRandomizer.h"

namespace vantorra::engine {
class RandomGenerator;
}

namespace vantorra::data {

class GameDatabase;
class ItemTier;

enum class LootBoxRequirementType : int16_t { RequireSoftCurrency = 0, RequireHardCurrency = 1 };

// One way to buy: `price` is paid once per purchase and draws `openAmount` rewards.
struct LootBoxPack {
    int openAmount = 1;
    int price = 0;

    std::string ToJson() const;
};

struct LootBoxReward {
    ItemAmount rewardItem;
    int randomWeight = 0;

    std::string Id() const { return rewardItem.Id(); }
    int Amount() const { return rewardItem.amount; }
    // Empty text for a reward that grants nothing, so the loot box's list leaves it out.
    std::string ToJson() const;
};

// A promise that one of `tier`'s rewards comes at the latest on the `within`th draw in a row
// without one. The service counts the draws per player and box; a box without one draws exactly
// as its weights say.
struct LootBoxGuarantee {
    const ItemTier* tier = nullptr;
    int within = 0;

    bool Active() const { return tier != nullptr && within >= 1; }
};

class LootBox : public BaseGameData {
public:
    const char* TextKind() const override { return "LOOTBOX"; }
    using BaseGameData::BaseGameData;

    IconRef icon;
    LootBoxRequirementType requirementType = LootBoxRequirementType::RequireSoftCurrency;
    // The id of the currency that pays, when the content names one; it overrides requirementType.
    std::string requirementCurrency;
    std::vector<LootBoxPack> lootboxPacks;
    std::vector<LootBoxReward> lootboxRewards;
    LootBoxGuarantee guarantee;

    // The id of the currency that pays: requirementCurrency, else the database's soft or hard
    // currency as requirementType says.
    std::string PriceCurrencyId(const GameDatabase& database) const;

    // The weighted draw over the rewards, weighed once: every draw of a pack can come from it.
    WeightedRandomizer<const LootBoxReward*> RewardPicker() const;
    // Whether the reward is of the guaranteed tier (false for a box without a guarantee).
    bool IsGuaranteed(const LootBoxReward& reward) const;
    // The draw among the guaranteed tier's rewards alone, by their own weights: the forced pick.
    WeightedRandomizer<const LootBoxReward*> GuaranteedPicker() const;
    // One draw of a box, counting toward its guarantee. `drawsWithout` is the number of draws in a
    // row that gave none of the tier; when this draw would be the `within`th of them, the reward
    // is taken from `forced` (GuaranteedPicker) instead of `picker` (RewardPicker). The count is
    // then reset by a reward of the tier, else raised by one. Without a guarantee this is one
    // pick from `picker` and the count stays as it is.
    //
    // Worked example, within 3: counts 0 -> 1 -> 2 from two misses, and the third draw, with 2
    // misses behind it, is forced to the tier and leaves 0. A natural hit on the first draw resets
    // to 0 just the same.
    const LootBoxReward* Draw(const WeightedRandomizer<const LootBoxReward*>& picker,
                              const WeightedRandomizer<const LootBoxReward*>& forced,
                              int& drawsWithout, engine::RandomGenerator& random) const;
    // One reward picked by weight, or nullptr when there are none.
    const LootBoxReward* RandomReward(engine::RandomGenerator& random) const;
    // The same from the process-wide gameplay generator (the service's draws).
    const LootBoxReward* RandomReward() const;
    std::string ToJson() const;
};

}  // namespace vantorra::data
