// Curve evaluation, scaling and the experience sum; the rounding rules of the whole game live here.
#include "data/Attribute.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/JsonForm.h"

namespace vantorra::data {

namespace {

int ClampDouble(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// The curve position p for a level strictly between 1 and the maximum, or above it; the caller
// has already handled level 1 and the maximum level. Single precision on purpose: the stored
// values were authored against single-precision curves.
float CurvePosition(int currentLevel, int maxLevel, float growth) {
    const float t = static_cast<float>(static_cast<long long>(currentLevel) - 1) /
                    static_cast<float>(static_cast<long long>(maxLevel) - 1);
    return std::pow(t, growth);
}

}  // namespace

int RoundToInt(float value) {
    return ClampDouble(std::nearbyint(static_cast<double>(value)));
}

int CeilToInt(double value) {
    return ClampDouble(std::ceil(value));
}

int TruncateToInt(float value) {
    return ClampDouble(std::trunc(static_cast<double>(value)));
}

int SaturateToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int Int32Attribute::Calculate(int currentLevel, int maxLevel) const {
    if (maxLevel <= 1) maxLevel = 1;
    if (currentLevel <= 1) return minValue;
    if (currentLevel == maxLevel) return maxValue;
    if (maxLevel == 1) return maxValue;
    const float p = CurvePosition(currentLevel, maxLevel, growth);
    const float difference =
        static_cast<float>(static_cast<long long>(maxValue) - static_cast<long long>(minValue));
    const float step = p * difference;
    return SaturateToInt(static_cast<long long>(minValue) + RoundToInt(step));
}

float SingleAttribute::Calculate(int currentLevel, int maxLevel) const {
    if (maxLevel <= 1) maxLevel = 1;
    if (currentLevel <= 1) return minValue;
    if (currentLevel == maxLevel) return maxValue;
    if (maxLevel == 1) return maxValue;
    const float p = CurvePosition(currentLevel, maxLevel, growth);
    return minValue + (maxValue - minValue) * p;
}

Int32Attribute Int32Attribute::operator*(float multiplier) const {
    Int32Attribute result = *this;
    result.minValue = RoundToInt(static_cast<float>(minValue) * multiplier);
    result.maxValue = RoundToInt(static_cast<float>(maxValue) * multiplier);
    return result;
}

SingleAttribute SingleAttribute::operator*(float multiplier) const {
    SingleAttribute result = *this;
    result.minValue = minValue * multiplier;
    result.maxValue = maxValue * multiplier;
    return result;
}

std::string Int32Attribute::ToJson() const {
    return JsonObject()
        .Int("minValue", minValue)
        .Int("maxValue", maxValue)
        .Float("growth", growth)
        .Str();
}

std::string SingleAttribute::ToJson() const {
    return JsonObject()
        .Float("minValue", minValue)
        .Float("maxValue", maxValue)
        .Float("growth", growth)
        .Str();
}

int TotalExpToLevel(const Int32Attribute& expTable, int targetLevel, int maxLevel) {
    // Nothing stands above the maximum level, so the sum stops there: a foe or helper authored
    // at level 2,147,483,647 would otherwise loop two billion times.
    const int lastLevel = std::min(targetLevel, std::max(maxLevel, 1));
    long long total = 0;
    for (int level = 1; level < lastLevel; ++level) {
        total += expTable.Calculate(level, maxLevel);
    }
    return SaturateToInt(total);
}

}  // namespace vantorra::data
