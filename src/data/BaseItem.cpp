// The JSON form shared by every item kind.
#include "data/BaseItem.h"

#include "data/ItemTier.h"
#include "data/JsonForm.h"

namespace vantorra::data {

std::string BaseItem::ToJson() const {
    JsonObject json;
    WriteJsonMembers(json);
    return json.Str();
}

void BaseItem::WriteJsonMembers(JsonObject& json) const {
    json.Text("id", Id())
        .Text("category", category)
        // An item without a tier is bad content; write null rather than fail the whole export.
        .Raw("itemTier", itemTier != nullptr ? itemTier->ToJson() : "null")
        .Text("type", Type())
        .Int("maxStack", MaxStack());
}

}  // namespace vantorra::data
