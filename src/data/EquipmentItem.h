// A piece of equipment: stat curves, flat and rate bonuses for the wearer, allowed positions.
#pragma once

#include <string>
#include <vector>

#include "data/BaseActorItem.h"
#include "data/CalculationAttributes.h"
#include "data/ItemEvolve.h"

namespace vantorra::data {

class EquipmentItem : public BaseActorItem {
public:
    using BaseActorItem::BaseActorItem;

    // Added to the wearer on top of the curves in `attributes`.
    CalculationAttributes extraAttributes;
    // Equipping into any other position is refused by the service.
    std::vector<std::string> equippablePositions;
    EquipmentItemEvolve evolveInfo;

    const SpecificItemEvolve* GetSpecificItemEvolve() const override { return &evolveInfo; }

protected:
    const char* ClassName() const override { return "EquipmentItem"; }
    void WriteJsonMembers(JsonObject& json) const override;
};

}  // namespace vantorra::data
