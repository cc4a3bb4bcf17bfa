// Evolve rule forms and the two compiled rule kinds.
#include "data/ItemEvolve.h"

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/JsonForm.h"

namespace vantorra::data {

// Writes an evolve rule as JSON, reading the result through the virtual GetEvolveItem so one
// ToJson serves both item kinds.
std::string SpecificItemEvolve::ToJson() const {
    const BaseItem* result = GetEvolveItem();
    return JsonObject()
        .Raw("requiredMaterials", JsonListOf(requiredMaterials))
        .Text("evolveItem", result != nullptr ? result->Id() : std::string())
        .Str();
}

template <class T>
const BaseItem* SpecificItemEvolveOf<T>::GetEvolveItem() const {
    return evolveItem;
}

// A further item kind needs a line here too, since the GetEvolveItem body is visible only in this
// file.
template class SpecificItemEvolveOf<CharacterItem>;
template class SpecificItemEvolveOf<EquipmentItem>;

}  // namespace vantorra::data
