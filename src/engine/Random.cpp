// The two process-wide generators and the uniform draws.
#include "engine/Random.h"

#include <chrono>

namespace vantorra::engine {

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span can exceed INT_MAX (for example [-2^31, 2^31-1)), so it is computed in 64 bits.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint64_t> distribution(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(minInclusive) +
                            static_cast<int64_t>(distribution(engine_)));
}

float RandomGenerator::Value() {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    constexpr double kLargest = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(engine_()) / kLargest);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomGenerator& Random::Gameplay() {
    static RandomGenerator generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

RandomGenerator& Random::Presentation() {
    static RandomGenerator generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() >> 7));
    return generator;
}

}  // namespace vantorra::engine
