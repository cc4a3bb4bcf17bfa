// Evaluating and reshaping an item's stat curves.
#include "data/Attributes.h"

#include <array>

namespace vantorra::data {

namespace {

using Curve = Int32Attribute Attributes::*;
// CreateOverrideMaxLevelAttributes and operator* walk this list, so a curve missing from it would
// stay at zero in their results. CreateCalculationAttributes names its fields by hand and needs
// the same addition.
constexpr std::array<Curve, 8> kCurves = {&Attributes::hp,   &Attributes::pAtk, &Attributes::pDef,
                                          &Attributes::mAtk, &Attributes::mDef, &Attributes::spd,
                                          &Attributes::eva,  &Attributes::acc};

}  // namespace

CalculationAttributes Attributes::CreateCalculationAttributes(int currentLevel,
                                                              int maxLevel) const {
    CalculationAttributes result;
    result.hp = static_cast<float>(hp.Calculate(currentLevel, maxLevel));
    result.pAtk = static_cast<float>(pAtk.Calculate(currentLevel, maxLevel));
    result.pDef = static_cast<float>(pDef.Calculate(currentLevel, maxLevel));
    result.mAtk = static_cast<float>(mAtk.Calculate(currentLevel, maxLevel));
    result.mDef = static_cast<float>(mDef.Calculate(currentLevel, maxLevel));
    result.spd = static_cast<float>(spd.Calculate(currentLevel, maxLevel));
    result.eva = static_cast<float>(eva.Calculate(currentLevel, maxLevel));
    result.acc = static_cast<float>(acc.Calculate(currentLevel, maxLevel));
    return result;
}

// Growth can stay as it is because a shortened power curve keeps its shape. With min 10, max 100,
// growth 2 and a cut from level 10 to 5, the new maximum is 28; level 3 then gives 14 on both
// curves. Rounding can make other levels differ slightly.
Attributes Attributes::CreateOverrideMaxLevelAttributes(int defaultMaxLevel,
                                                        int newMaxLevel) const {
    Attributes result;
    for (Curve curve : kCurves) {
        result.*curve = (this->*curve).Clone();
        (result.*curve).maxValue = (this->*curve).Calculate(newMaxLevel, defaultMaxLevel);
    }
    return result;
}

// Each end is rounded by itself, halves to even: times 0.5, 5 becomes 2 and 7 becomes 4.
Attributes Attributes::operator*(float b) const {
    Attributes result;
    for (Curve curve : kCurves) result.*curve = this->*curve * b;
    return result;
}

}  // namespace vantorra::data
