// Experience bar helpers over ILevel.
#include "data/ILevel.h"

#include "data/Attribute.h"

namespace vantorra::data {

// Derives a bar fraction and a remaining amount from one ILevel, storing nothing.
float LevelExpExtention::ExpRate(const ILevel& level) {
    const int next = level.NextExp();
    if (next == 0) return 1.0f;
    return static_cast<float>(level.CollectExp()) / static_cast<float>(next);
}

int LevelExpExtention::RequireExp(const ILevel& level) {
    // Subtracting in long long keeps extreme int operands from overflowing before the result is
    // narrowed.
    const long long remaining = static_cast<long long>(level.NextExp()) - level.CollectExp();
    return remaining > 0 ? SaturateToInt(remaining) : 0;
}

}  // namespace vantorra::data
