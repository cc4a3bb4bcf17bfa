// Loot box reward draws and JSON forms.
#include "data/LootBox.h"

#include "data/GameDatabase.h"
#include "data/JsonForm.h"

namespace vantorra::data {

std::string LootBoxPack::ToJson() const {
    return JsonObject().Int("openAmount", openAmount).Int("price", price).Str();
}

std::string LootBoxReward::ToJson() const {
    if (Id().empty() || Amount() <= 0) return std::string();
    return JsonObject()
        .Text("id", Id())
        .Int("amount", Amount())
        .Int("randomWeight", randomWeight)
        .Str();
}

WeightedRandomizer<const LootBoxReward*> LootBox::RewardPicker() const {
    WeightedRandomizer<const LootBoxReward*>::Weights weights;
    for (const LootBoxReward& reward : lootboxRewards) weights.Add(&reward, reward.randomWeight);
    return WeightedRandomizer<const LootBoxReward*>::From(std::move(weights));
}

const LootBoxReward* LootBox::RandomReward(engine::RandomGenerator& random) const {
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
    form.Text("id", Id()).Int("requirementType", static_cast<int>(requirementType));
    if (!requirementCurrency.empty()) form.Text("requirementCurrency", requirementCurrency);
    return form.Raw("lootboxPacks", JsonListOf(lootboxPacks))
        .Raw("lootboxRewards", JsonListOf(lootboxRewards))
        .Str();
}

}  // namespace vantorra::data
