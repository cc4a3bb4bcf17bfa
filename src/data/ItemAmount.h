// An amount of an item, and a drop (an amount with a chance), generic over the item kind.
#pragma once

#include <string>

#include "data/BaseItem.h"
#include "data/JsonForm.h"

namespace vantorra::data {

class CharacterItem;
class EquipmentItem;

template <class T>
struct BaseItemAmount {
    const T* item = nullptr;
    int amount = 0;

    std::string Id() const { return item != nullptr ? item->Id() : std::string(); }
    // Empty text for no item or nothing to give, so lists drop the entry.
    std::string ToJson() const {
        if (Id().empty() || amount <= 0) return std::string();
        return JsonObject().Text("id", Id()).Int("amount", amount).Str();
    }
};

template <class T>
struct BaseItemDrop : BaseItemAmount<T> {
    // Chance in 0..1 that the drop is granted.
    float randomRate = 0;

    std::string ToJson() const {
        if (this->Id().empty() || this->amount <= 0) return std::string();
        return JsonObject()
            .Text("id", this->Id())
            .Int("amount", this->amount)
            .Float("randomRate", randomRate)
            .Str();
    }
};

using ItemAmount = BaseItemAmount<BaseItem>;
using ItemDrop = BaseItemDrop<BaseItem>;
using CharacterItemAmount = BaseItemAmount<CharacterItem>;
using CharacterItemDrop = BaseItemDrop<CharacterItem>;
using EquipmentItemAmount = BaseItemAmount<EquipmentItem>;
using EquipmentItemDrop = BaseItemDrop<EquipmentItem>;

}  // namespace vantorra::data
