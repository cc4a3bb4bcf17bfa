// The power figure of heroes and equipment.
#include "player/ItemPower.h"

#include <cmath>

#include "player/PlayerItem.h"

namespace vantorra::player {

namespace {

double WeightedSum(const data::CalculationAttributes& a) {
    return a.hp / 10.0 + a.pAtk + a.mAtk + (a.pDef + a.mDef) / 2.0 + a.spd + (a.eva + a.acc) / 10.0;
}

}  // namespace

int AttributesPower(const data::CalculationAttributes& a) {
    const double critical = 1.0 + a.critChance * (a.critDamageRate - 1.0);
    // Rounding before the cast matters because the cast alone drops the fraction: 135.6 x 1.025 is
    // 138.99, which would become 138 instead of 139.
    return static_cast<int>(std::nearbyint(WeightedSum(a) * critical));
}

int ItemPower(const PlayerItem& item) {
    const auto attributes = item.Attributes();
    if (!attributes) return 0;
    // Equipment is added before ApplyRates, so the rates work on the combined attributes, and
    // AttributesPower gets the totals it expects.
    if (item.CharacterData() != nullptr)
        return AttributesPower((*attributes + item.EquipmentBonus()).ApplyRates());
    return static_cast<int>(std::nearbyint(WeightedSum(*attributes)));
}

}  // namespace vantorra::player
