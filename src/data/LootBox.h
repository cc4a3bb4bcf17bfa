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

    // The id of the currency that pays: requirementCurrency, else the database's soft or hard
    // currency as requirementType says.
    std::string PriceCurrencyId(const GameDatabase& database) const;

    // The weighted draw over the rewards, weighed once: every draw of a pack can come from it.
    WeightedRandomizer<const LootBoxReward*> RewardPicker() const;
    // One reward picked by weight, or nullptr when there are none.
    const LootBoxReward* RandomReward(engine::RandomGenerator& random) const;
    // The same from the process-wide gameplay generator (the service's draws).
    const LootBoxReward* RandomReward() const;
    std::string ToJson() const;
};

}  // namespace vantorra::data
