// The JSON form of an item tier.
#include "data/ItemTier.h"

#include "data/JsonForm.h"

namespace vantorra::data {

// Writes the tier as one JSON object in a fixed member order; each table supplies its own form,
// which Raw inserts unquoted, and the icon is left out.
std::string ItemTier::ToJson() const {
    return JsonObject()
        .Text("id", Id())
        .Int("maxLevel", maxLevel)
        .Raw("expTable", expTable.ToJson())
        .Raw("sellPriceTable", sellPriceTable.ToJson())
        .Raw("levelUpPriceTable", levelUpPriceTable.ToJson())
        .Raw("rewardExpTable", rewardExpTable.ToJson())
        .Int("evolvePrice", evolvePrice)
        .Int("sortWeight", sortWeight)
        .Str();
}

}  // namespace vantorra::data
