// Picks one entry of a weighted set, each with a chance proportional to its weight. Serves the
// loot box reward draw and the random foe group of a wave (LootBox.h, Stage.h).
#pragma once

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "data/OrderedMap.h"
#include "engine/Random.h"

namespace vantorra::data {

// The pick draws from the generator it is given: the battle's own (seeded per session, so a
// battle replays from its seed) or the service's.
//
// Worked example, weights {A: 1, B: 3}: sorted ascending that is A(1), B(3), sum 4, roll in
// [0, 4). Roll 0 is below A's 1 -> A. Roll 2: not below 1, subtract -> 1, below B's 3 -> B. So A is
// drawn one time in four. All-zero weights give the heaviest entry after sorting (the last); an
// empty set gives the empty value of T (nullptr for the pointer entries the game uses).
template <class T>
class WeightedRandomizer {
public:
    using Weights = OrderedMap<T, int>;

    // Sorted once here: a randomizer kept for many picks (a pack of ten loot box draws) weighs
    // its entries only once.
    explicit WeightedRandomizer(const Weights& weights) : sorted_(Sort(weights)) {}
    static WeightedRandomizer From(Weights spawnRate) {
        return WeightedRandomizer(std::move(spawnRate));
    }

    // Weight of drawing nothing; the game leaves it at 0.
    int noResultWeight = 0;

    T TakeOne(engine::RandomGenerator& random) const {
        const std::vector<std::pair<T, int>>& sorted = sorted_;
        if (sorted.empty()) return T{};
        long long sum = 0;
        for (const auto& pair : sorted) sum += pair.second;
        const long long noResult = std::max(noResultWeight, 0);
        const int total = static_cast<int>(std::min<long long>(sum + noResult, INT_MAX));
        int roll = random.Range(0, total);
        // The draws from sum upwards are the no-result share (exactly noResultWeight of them).
        if (noResult > 0 && roll >= sum) return T{};
        T selected = sorted.back().first;
        for (const auto& [entry, weight] : sorted) {
            if (roll < weight) {
                selected = entry;
                break;
            }
            roll -= weight;
        }
        return selected;
    }

    // The pairs in ascending order of weight (equal weights keep insertion order, which the chances
    // do not depend on). A negative weight counts as 0: it can never be drawn and cannot push the
    // total below the generator's range.
    static std::vector<std::pair<T, int>> Sort(const Weights& weights) {
        std::vector<std::pair<T, int>> sorted;
        sorted.reserve(weights.Size());
        for (const auto& [entry, weight] : weights) sorted.emplace_back(entry, std::max(weight, 0));
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        return sorted;
    }

private:
    std::vector<std::pair<T, int>> sorted_;
};

}  // namespace vantorra::data
