// Seedable random numbers. A battle draws from a RandomGenerator of its own, seeded per session
// (GamePlayManager::BattleRandom), so it replays from its seed; the service's gameplay draws (loot
// boxes, drops) come from Random::Gameplay(); presentation-only draws (which sound, which scenery piece) use
// Random::Presentation() so they can never shift the gameplay sequence. Ids and secrets never come
// from here: see Guid.h.
#pragma once

#include <cstdint>
#include <random>

namespace vantorra::engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 5489u) : engine_(seed) {}

    void Seed(uint32_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 engine_;
};

class Random {
public:
    static RandomGenerator& Gameplay();
    static RandomGenerator& Presentation();
    // Shorthands for the gameplay generator.
    static void Seed(uint32_t seed) { Gameplay().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) {
        return Gameplay().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Gameplay().Range(minInclusive, maxInclusive);
    }
    static float Value() { return Gameplay().Value(); }
};

}  // namespace vantorra::engine
