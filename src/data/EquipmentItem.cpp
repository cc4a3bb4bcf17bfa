// The JSON member equipment adds to an actor item's form.
#include "data/EquipmentItem.h"

#include "data/JsonForm.h"

namespace vantorra::data {

void EquipmentItem::WriteJsonMembers(JsonObject& json) const {
    BaseActorItem::WriteJsonMembers(json);
    json.Raw("equippablePositions", JsonTextList(equippablePositions));
}

}  // namespace vantorra::data
