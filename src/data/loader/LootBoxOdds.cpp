// Drawing a loot box many times and testing the draws against its weights.
#include "data/loader/LootBoxOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/ItemTier.h"

namespace vantorra::data::loader {

namespace {

// Q(s, x) by its series (x < s + 1) or its continued fraction, the usual split for accuracy.
double UpperGamma(double s, double x) {
    // A statistic of 0 is reached by every outcome, so its chance is 1; returning here also keeps
    // std::log below from being given 0 or a negative number.
    if (x <= 0) return 1;
    // The shared factor x^s * e^-x / Gamma(s) is held as a logarithm, because its parts overflow
    // for large s long before their product does.
    const double logFront = s * std::log(x) - x - std::lgamma(s);
    if (x < s + 1) {
        double term = 1 / s;
        double sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (s + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
        }
        // The series yields the lower part P, so the upper one is 1 - P; the clamp removes
        // rounding that lands just outside 0..1.
        return std::clamp(1 - sum * std::exp(logFront), 0.0, 1.0);
    }
    // Stands in for a c or d that comes out as zero, which the next step would divide by.
    constexpr double kTiny = 1e-300;
    double b = x + 1 - s;
    double c = 1 / kTiny;
    double d = 1 / b;
    double h = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - s);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-15) break;
    }
    return std::clamp(std::exp(logFront) * h, 0.0, 1.0);
}

std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", share * 100);
    return text;
}

}  // namespace

double ChiSquarePValue(double chiSquare, int degreesOfFreedom) {
    if (degreesOfFreedom <= 0) return 1;
    // For example 3.84 with 1 degree of freedom asks for Q(0.5, 1.92); 1.92 is not below 1.5, so
    // the continued fraction is used and gives about 0.05.
    return UpperGamma(degreesOfFreedom / 2.0, chiSquare / 2.0);
}

LootBoxOdds DrawOdds(const LootBox& box, size_t pack, long long purchases,
                     engine::RandomGenerator& random) {
    LootBoxOdds odds;
    // A negative weight counts as 0 in the draw, so it does in the stated chance too.
    long long weights = 0;
    for (const LootBoxReward& reward : box.lootboxRewards)
        weights += std::max(reward.randomWeight, 0);
    std::map<const LootBoxReward*, long long> counts;
    const int openAmount = pack < box.lootboxPacks.size() ? box.lootboxPacks[pack].openAmount : 0;
    const auto picker = box.RewardPicker();
    const auto forced = box.GuaranteedPicker();
    int drawsWithout = 0;
    for (long long purchase = 0; purchase < purchases; ++purchase) {
        for (int opening = 0; opening < openAmount; ++opening) {
            if (box.guarantee.Active() && drawsWithout + 1 >= box.guarantee.within)
                ++odds.forcedDraws;
            ++counts[box.Draw(picker, forced, drawsWithout, random)];
            ++odds.draws;
        }
    }
    bool zeroDrawn = false;
    int tested = 0;
    // A box of one reward gives it whatever it weighs (LootBox::RandomReward), so its chance is
    // all of it even at 0.
    const bool lone = box.lootboxRewards.size() == 1;
    auto byWeight = [&](const LootBoxReward& reward) {
        return lone          ? 1.0
               : weights > 0 ? static_cast<double>(std::max(reward.randomWeight, 0)) / weights
                             : 0;
    };
    // With a guarantee the misses before a hit of the tier are at most within - 1, so a run of
    // draws from one hit to the next lasts on average sum_{k<within} (1-p)^k = (1 - (1-p)^within)
    // / p draws, and the tier's long-run share is one over that. Within and outside the tier the
    // rewards keep the proportions of their weights, as the forced draw weighs the tier's own.
    // Worked example: p = 0.1, within 10 gives 0.1 / (1 - 0.9^10) = 15.3 % of all draws.
    odds.guaranteed = box.guarantee.Active();
    double tierShare = 0;
    for (const LootBoxReward& reward : box.lootboxRewards)
        if (box.IsGuaranteed(reward)) tierShare += byWeight(reward);
    odds.tierChanceByWeight = tierShare;
    odds.tierChance = tierShare;
    if (odds.guaranteed && tierShare > 0) {
        odds.tierChance =
            tierShare >= 1 ? 1.0 : tierShare / (1 - std::pow(1 - tierShare, box.guarantee.within));
    }
    auto stated = [&](const LootBoxReward& reward) {
        const double share = byWeight(reward);
        if (!odds.guaranteed || tierShare <= 0) return share;
        if (box.IsGuaranteed(reward)) return share / tierShare * odds.tierChance;
        return tierShare >= 1 ? 0.0 : share / (1 - tierShare) * (1 - odds.tierChance);
    };
    for (const LootBoxReward& reward : box.lootboxRewards) {
        RewardOdds row;
        row.reward = &reward;
        row.statedChance = stated(reward);
        row.drawn = counts[&reward];
        const double n = static_cast<double>(odds.draws);
        row.drawnShare = odds.draws > 0 ? row.drawn / n : 0;
        const double expected = n * row.statedChance;
        if (expected <= 0) {
            row.agrees = row.drawn == 0;
            zeroDrawn = zeroDrawn || row.drawn > 0;
        } else {
            const double deviation = std::sqrt(expected * (1 - row.statedChance));
            row.agrees = deviation <= 0 ? row.drawn == odds.draws
                                        : std::fabs(row.drawn - expected) <= 3.29 * deviation;
            const double gap = row.drawn - expected;
            odds.chiSquare += gap * gap / expected;
            ++tested;
        }
        odds.rewards.push_back(row);
    }
    odds.degreesOfFreedom = std::max(tested - 1, 0);
    odds.pValue = ChiSquarePValue(odds.chiSquare, odds.degreesOfFreedom);
    odds.agree = odds.draws > 0 && (weights > 0 || lone) && !zeroDrawn && odds.pValue >= kAgreeP;
    return odds;
}

std::vector<std::string> OddsReport(const LootBox& box, size_t pack, const LootBoxOdds& odds) {
    std::vector<std::string> lines;
    const LootBoxPack* bought = pack < box.lootboxPacks.size() ? &box.lootboxPacks[pack] : nullptr;
    lines.push_back("loot box \"" + box.Id() + "\", pack " + std::to_string(pack) + " (" +
                    std::to_string(bought ? bought->openAmount : 0) +
                    " per purchase): " + std::to_string(odds.draws) + " rewards drawn");
    size_t width = 6;
    for (const RewardOdds& row : odds.rewards) {
        width = std::max(width,
                         row.reward->Id().size() + 2 + std::to_string(row.reward->Amount()).size());
    }
    auto cell = [](std::string text, size_t size) {
        text.resize(std::max(text.size(), size), ' ');
        return text;
    };
    if (odds.guaranteed) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "guarantee: a reward of tier \"%s\" within %d draws (%s of a draw by the "
                      "weights alone, %s with the guarantee, which the stated chances include); "
                      "%lld of the %lld draws were forced",
                      box.guarantee.tier->Id().c_str(), box.guarantee.within,
                      Percent(odds.tierChanceByWeight).c_str(), Percent(odds.tierChance).c_str(),
                      odds.forcedDraws, odds.draws);
        lines.push_back(text);
    }
    lines.push_back(cell("reward", width) + "  " + cell("stated", 8) + "  " + cell("drawn", 8) +
                    "  agrees");
    for (const RewardOdds& row : odds.rewards) {
        lines.push_back(
            cell(row.reward->Id() + " x" + std::to_string(row.reward->Amount()), width) + "  " +
            cell(Percent(row.statedChance), 8) + "  " + cell(Percent(row.drawnShare), 8) + "  " +
            (row.agrees ? "yes" : "NO"));
    }
    // With fewer than two rewards that can be drawn there is no spread to test: say why instead of
    // a chi-square of 0 with 0 degrees of freedom.
    double stated = 0;
    for (const RewardOdds& row : odds.rewards) stated += row.statedChance;
    std::string verdict;
    if (odds.draws == 0) {
        verdict = "nothing was drawn: ";
    } else if (stated <= 0) {
        verdict =
            "every reward weighs 0 (a negative weight counts as 0), so none has a chance to "
            "be drawn: ";
    } else if (odds.degreesOfFreedom == 0) {
        verdict = "only one reward can be drawn, so every draw should give it: ";
    } else {
        char text[160];
        std::snprintf(text, sizeof text,
                      "chi-square %.2f with %d degree(s) of freedom, p = %.4f: ", odds.chiSquare,
                      odds.degreesOfFreedom, odds.pValue);
        verdict = text;
    }
    lines.push_back(verdict + (odds.agree ? "the draws agree with the stated chances"
                                          : "the draws do NOT agree with the stated chances"));
    return lines;
}

}  // namespace vantorra::data::loader
