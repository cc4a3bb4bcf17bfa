// An item kind a player can own. Concrete kinds: CharacterItem.h and EquipmentItem.h.
#pragma once

#include <string>

#include "data/BaseGameData.h"
#include "data/PresentationRef.h"

namespace vantorra::data {

class ItemTier;
class JsonObject;

class BaseItem : public BaseGameData {
public:
    const char* TextKind() const override { return "ITEM"; }
    using BaseGameData::BaseGameData;

    IconRef icon;
    // Free label; the item list filter matches on it.
    std::string category;
    const ItemTier* itemTier = nullptr;
    int maxStack = 1;
    // Kind name; empty means the class name.
    std::string type;

    virtual int MaxStack() const { return maxStack; }
    // The stored kind name, or the class name ("CharacterItem", "EquipmentItem") when none is set.
    std::string Type() const { return type.empty() ? std::string(ClassName()) : type; }
    std::string ToJson() const;

protected:
    virtual const char* ClassName() const = 0;
    // Each kind appends its members after its base's, which keeps the form's member order.
    virtual void WriteJsonMembers(JsonObject& json) const;
};

}  // namespace vantorra::data
