// The eight stat curves of a character or equipment definition.
#pragma once

#include "data/Attribute.h"
#include "data/CalculationAttributes.h"

namespace vantorra::data {

struct Attributes {
    Int32Attribute hp;
    Int32Attribute pAtk;
    Int32Attribute pDef;
    Int32Attribute mAtk;
    Int32Attribute mDef;
    Int32Attribute spd;
    Int32Attribute eva;
    Int32Attribute acc;

    Attributes Clone() const { return *this; }
    // The eight curves at currentLevel as flat values; every rate and chance is 0.
    CalculationAttributes CreateCalculationAttributes(int currentLevel, int maxLevel) const;
    // The same curves cut off at newMaxLevel: each maxValue becomes the curve's value at
    // newMaxLevel when evaluated against defaultMaxLevel.
    Attributes CreateOverrideMaxLevelAttributes(int defaultMaxLevel, int newMaxLevel) const;
    Attributes operator*(float b) const;
};

}  // namespace vantorra::data
