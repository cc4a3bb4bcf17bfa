// `vantorra content odds`: a loot box's stated chances against many draws made by the game's own
// picking code (LootBox::RandomReward), with a chi-square test of whether the two agree.
#pragma once

#include <string>
#include <vector>

#include "data/LootBox.h"
#include "engine/Random.h"

namespace vantorra::data::loader {

struct RewardOdds {
    const LootBoxReward* reward = nullptr;
    double statedChance = 0;  // weight over the sum of weights, 0..1
    long long drawn = 0;
    double drawnShare = 0;  // drawn over all draws, 0..1
    // The drawn count lies within 3.29 standard deviations of the expected one (a 0.1 % band),
    // and a reward stated at 0 was never drawn.
    bool agrees = false;
};

struct LootBoxOdds {
    std::vector<RewardOdds> rewards;
    long long draws = 0;
    // For a box with a guarantee: the tier's share of a draw by the weights alone, its share over
    // a long run of purchases with the guarantee (what the stated chances above then hold), and
    // how many draws the guarantee forced.
    bool guaranteed = false;
    double tierChanceByWeight = 0;
    double tierChance = 0;
    long long forcedDraws = 0;
    double chiSquare = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
    // The chi-square test keeps the stated chances (p at least kAgreeP) and nothing with a stated
    // chance of 0 came out.
    bool agree = false;
};

// Below this p the draws are taken to disagree with the stated chances: one honest box in a
// thousand is flagged by chance.
inline constexpr double kAgreeP = 0.001;

// Buys `pack` of `box` `purchases` times, each opening drawing the pack's openAmount rewards as
// the shop does, from `random`. `pack` must be an index of box.lootboxPacks. A box with a
// guarantee is bought by one player, so its count of misses runs on from purchase to purchase.
LootBoxOdds DrawOdds(const LootBox& box, size_t pack, long long purchases,
                     engine::RandomGenerator& random);

// The chance that a chi-square variable with `degreesOfFreedom` is at least `chiSquare` (the
// upper regularized gamma function Q(k/2, x/2)); 1 for no degrees of freedom.
double ChiSquarePValue(double chiSquare, int degreesOfFreedom);

// The table and verdict `content odds` prints, one line each.
std::vector<std::string> OddsReport(const LootBox& box, size_t pack, const LootBoxOdds& odds);

}  // namespace vantorra::data::loader
