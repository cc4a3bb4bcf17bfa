// Evolve rules: the materials an item consumes and the item it becomes. The evolve operation
// itself (price, level reset) is the service's; the summed materials map is the player item's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/ItemAmount.h"
#include "data/PresentationRef.h"

namespace vantorra::data {

class CharacterItem;
class EquipmentItem;
class ItemTier;

class SpecificItemEvolve {
public:
    virtual ~SpecificItemEvolve() = default;

    std::vector<ItemAmount> requiredMaterials;

    // The item an evolved item becomes, or nullptr.
    virtual const BaseItem* GetEvolveItem() const = 0;
    std::string ToJson() const;
};

// A rule whose result is of item kind T.
template <class T>
class SpecificItemEvolveOf : public SpecificItemEvolve {
public:
    const T* evolveItem = nullptr;

    const BaseItem* GetEvolveItem() const override;
    virtual std::unique_ptr<SpecificItemEvolveOf<T>> Create() const = 0;
    // A new rule of the same kind with the same materials and the same result.
    std::unique_ptr<SpecificItemEvolveOf<T>> Clone() const {
        std::unique_ptr<SpecificItemEvolveOf<T>> copy = Create();
        copy->requiredMaterials.reserve(requiredMaterials.size());
        for (const ItemAmount& material : requiredMaterials) {
            copy->requiredMaterials.push_back(ItemAmount{material.item, material.amount});
        }
        copy->evolveItem = evolveItem;
        return copy;
    }
};

// GetEvolveItem converts T* to BaseItem*, which needs the complete kinds: the two instances are
// compiled once in ItemEvolve.cpp.
extern template class SpecificItemEvolveOf<CharacterItem>;
extern template class SpecificItemEvolveOf<EquipmentItem>;

class CharacterItemEvolve final : public SpecificItemEvolveOf<CharacterItem> {
public:
    std::unique_ptr<SpecificItemEvolveOf<CharacterItem>> Create() const override {
        return std::make_unique<CharacterItemEvolve>();
    }
};

class EquipmentItemEvolve final : public SpecificItemEvolveOf<EquipmentItem> {
public:
    std::unique_ptr<SpecificItemEvolveOf<EquipmentItem>> Create() const override {
        return std::make_unique<EquipmentItemEvolve>();
    }
};

// Authored evolve factors; no rule of the game applies them yet.
struct GenericItemEvolve {
    int price = 0;
    float expRate = 1;
    float sellPriceRate = 1;
    float levelUpPriceRate = 1;
    float rewardExpRate = 1;
};

// Authoring aid for making evolved item assets; not read by the game rules.
struct CreateEvolveItemData {
    std::string title;
    std::string description;
    IconRef icon;
    const ItemTier* itemTier = nullptr;
    float attributesRate = 0;
};

}  // namespace vantorra::data
