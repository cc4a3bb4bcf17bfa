// An item that fights and grows: characters and equipment. Per-level prices and experience are
// computed by the player item from these fields and the tier's tables.
#pragma once

#include "data/Attributes.h"
#include "data/BaseItem.h"

namespace vantorra::data {

class SpecificItemEvolve;

class BaseActorItem : public BaseItem {
public:
    using BaseItem::BaseItem;

    // When set, every level uses the fixed number instead of the tier's table.
    bool useFixSellPrice = false;
    int fixSellPrice = 0;
    bool useFixLevelUpPrice = false;
    int fixLevelUpPrice = 0;
    bool useFixRewardExp = false;
    int fixRewardExp = 0;
    Attributes attributes;

    // Characters and equipment are held one per owned record, whatever maxStack says.
    int MaxStack() const override { return 1; }
    virtual const SpecificItemEvolve* GetSpecificItemEvolve() const = 0;

protected:
    void WriteJsonMembers(JsonObject& json) const override;
};

}  // namespace vantorra::data
