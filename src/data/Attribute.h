// Level curves: a value at level 1, a value at the maximum level and a growth exponent between.
// Every level-dependent number of the game (stats, experience, prices, stamina) is one of these.
#pragma once

#include <string>

namespace vantorra::data {

template <class T>
struct Attribute {
    T minValue{};
    T maxValue{};
    float growth = 0;
};

// Integer curve: values round to the nearest integer, halves to even.
struct Int32Attribute : Attribute<int> {
    // Worked example: min 10, max 100, growth 2, maximum level 10, level 5:
    // t = 4/9, p = t^2 = 0.1975, 0.1975 * 90 = 17.78 -> 18, so 10 + 18 = 28.
    // Level 1 and below give minValue, the maximum level gives maxValue, levels beyond it continue
    // the curve; a maximum level of 1 or less makes every level above 1 give maxValue. Results
    // outside the 32-bit range saturate instead of wrapping.
    int Calculate(int currentLevel, int maxLevel) const;
    Int32Attribute Clone() const { return *this; }
    // Both ends scaled and rounded (halves to even); growth unchanged.
    Int32Attribute operator*(float multiplier) const;
    std::string ToJson() const;
};

struct SingleAttribute : Attribute<float> {
    float Calculate(int currentLevel, int maxLevel) const;
    SingleAttribute Clone() const { return *this; }
    SingleAttribute operator*(float multiplier) const;
    std::string ToJson() const;
};

// Total experience to reach targetLevel from nothing: the table at each level 1 .. targetLevel - 1
// (0 when targetLevel <= 1). A target above maxLevel counts as maxLevel. Saturates at the 32-bit
// range.
int TotalExpToLevel(const Int32Attribute& expTable, int targetLevel, int maxLevel);

// Float to int conversions that never leave the 32-bit range (NaN gives 0).
int RoundToInt(float value);     // nearest, halves to even
int CeilToInt(double value);     // round up
int TruncateToInt(float value);  // toward zero
int SaturateToInt(long long value);

}  // namespace vantorra::data
