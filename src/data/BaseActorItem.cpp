// The JSON members that characters and equipment add to an item's form.
#include "data/BaseActorItem.h"

#include "data/ItemEvolve.h"
#include "data/JsonForm.h"

namespace vantorra::data {

void BaseActorItem::WriteJsonMembers(JsonObject& json) const {
    BaseItem::WriteJsonMembers(json);
    const SpecificItemEvolve* evolve = GetSpecificItemEvolve();
    json.Bool("useFixSellPrice", useFixSellPrice)
        .Int("fixSellPrice", fixSellPrice)
        .Bool("useFixLevelUpPrice", useFixLevelUpPrice)
        .Int("fixLevelUpPrice", fixLevelUpPrice)
        .Bool("useFixRewardExp", useFixRewardExp)
        .Int("fixRewardExp", fixRewardExp)
        .Raw("evolveInfo", evolve != nullptr ? evolve->ToJson() : "null");
}

}  // namespace vantorra::data
