// Loot box reward draws and JSON forms.
#include "data/LootBox.h"

#include "data/BaseItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/JsonForm.h"

namespace vantorra::data {

std::string LootBoxPack::ToJson() const {
    return JsonObject().Int("openAmount", openAmount).Int("price", price).Str();
}

std::string LootBoxReward::ToJson() const {
    // The weight plays no part here: a reward of weight 0 is still listed if it has an item and a
    // positive amount.
    if (Id().empty() || Amount() <= 0) return std::string();
    return JsonObject()
        .Text("id", Id())
        .Int("amount", Amount())
        .Int("randomWeight", randomWeight)
        .Str();
}

WeightedRandomizer<const LootBoxReward*> LootBox::RewardPicker() const {
    WeightedRandomizer<const LootBoxReward*>::Weights weights;
    // The keys are addresses inside lootboxRewards, so a picker and the rewards drawn from it are
    // valid only while this box lives and that list is not changed.
    for (const LootBoxReward& reward : lootboxRewards) weights.Add(&reward, reward.randomWeight);
    return WeightedRandomizer<const LootBoxReward*>::From(std::move(weights));
}

bool LootBox::IsGuaranteed(const LootBoxReward& reward) const {
    // Tiers are compared by address, not by id. Active() has ruled out a null tier, so an item
    // without a tier cannot match.
    return guarantee.Active() && reward.rewardItem.item != nullptr &&
           reward.rewardItem.item->itemTier == guarantee.tier;
}

WeightedRandomizer<const LootBoxReward*> LootBox::GuaranteedPicker() const {
    WeightedRandomizer<const LootBoxReward*>::Weights weights;
    for (const LootBoxReward& reward : lootboxRewards)
        if (IsGuaranteed(reward)) weights.Add(&reward, reward.randomWeight);
    return WeightedRandomizer<const LootBoxReward*>::From(std::move(weights));
}

const LootBoxReward* LootBox::Draw(const WeightedRandomizer<const LootBoxReward*>& picker,
                                   const WeightedRandomizer<const LootBoxReward*>& forced,
                                   int& drawsWithout, engine::RandomGenerator& random) const {
    if (!guarantee.Active()) return picker.TakeOne(random);
    // The count holds earlier misses, so the 1 added stands for this draw. Within 10, a count of 8
    // gives 9 and draws freely, while 9 gives 10 and is forced. Within 1 forces every draw, and >=
    // also catches a count already past the limit.
    const bool force = drawsWithout + 1 >= guarantee.within;
    const LootBoxReward* reward = force ? forced.TakeOne(random) : picker.TakeOne(random);
    // A null reward counts as a miss. The caller has to keep the updated count and pass it to the
    // next draw.
    drawsWithout = reward != nullptr && IsGuaranteed(*reward) ? 0 : drawsWithout + 1;
    return reward;
}

const LootBoxReward* LootBox::RandomReward(engine::RandomGenerator& random) const {
    // Weighs the rewards anew on each call and takes no account of the guarantee.
    return RewardPicker().TakeOne(random);
}

const LootBoxReward* LootBox::RandomReward() const {
    return RandomReward(engine::Random::Gameplay());
}

std::string LootBox::PriceCurrencyId(const GameDatabase& database) const {
    if (!requirementCurrency.empty()) return requirementCurrency;
    return requirementType == LootBoxRequirementType::RequireHardCurrency
               ? database.hardCurrency.id
               : database.softCurrency.id;
}

std::string LootBox::ToJson() const {
    JsonObject form;
    // Written as a number, 0 for soft and 1 for hard, even when requirementCurrency overrides it.
    form.Text("id", Id()).Int("requirementType", static_cast<int>(requirementType));
    if (!requirementCurrency.empty()) form.Text("requirementCurrency", requirementCurrency);
    form.Raw("lootboxPacks", JsonListOf(lootboxPacks))
        .Raw("lootboxRewards", JsonListOf(lootboxRewards));
    // Only a box that promises something says so: the others keep the form they always had.
    if (guarantee.Active()) {
        form.Raw(
            "guarantee",
            JsonObject().Text("tier", guarantee.tier->Id()).Int("within", guarantee.within).Str());
    }
    return form.Str();
}

}  // namespace vantorra::data
