// An item tier (a rarity, say): level limit and the experience and price tables of its items.
#pragma once

#include <cstdint>
#include <string>

#include "data/Attribute.h"
#include "data/BaseGameData.h"
#include "data/PresentationRef.h"

namespace vantorra::data {

class ItemTier : public BaseGameData {
public:
    const char* TextKind() const override { return "TIER"; }
    using BaseGameData::BaseGameData;

    IconRef icon;
    int maxLevel = 0;
    // Every table is evaluated with maxLevel as the maximum level.
    Int32Attribute expTable;           // experience from level L to L + 1, at L
    Int32Attribute sellPriceTable;     // soft currency for selling an item of level L
    Int32Attribute levelUpPriceTable;  // soft currency per level-L item used as material
    Int32Attribute rewardExpTable;     // experience a level-L item gives as material
    int evolvePrice = 0;
    uint16_t sortWeight = 0;

    // Experience an item of this tier needs in total to stand at `level` with nothing collected.
    int ExpToReachLevel(int level) const { return TotalExpToLevel(expTable, level, maxLevel); }

    std::string ToJson() const;
};

}  // namespace vantorra::data
