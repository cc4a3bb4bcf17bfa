// Weighted picks from the seeded gameplay generator: chances, degenerate weight sets, replay.
#include "data/WeightedRandomizer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ContentFixture.h"

namespace vantorra::data {
namespace {

using testing::ContentFixture;
using Picker = WeightedRandomizer<std::string>;

// Entries go in one by one in the order written, which is what lets the sort test check how ties
// are ordered.
Picker::Weights WeightsOf(std::initializer_list<std::pair<std::string, int>> entries) {
    Picker::Weights weights;
    for (const auto& [entry, weight] : entries) weights.Add(entry, weight);
    return weights;
}

// Tallies picks from the process-wide gameplay generator, so the outcome depends on the seed set
// in SetUp and on earlier draws in the same test. A pick that yields no entry is counted under the
// key "".
std::map<std::string, int> Draw(const Picker& picker, int draws) {
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[picker.TakeOne(engine::Random::Gameplay())];
    return counts;
}

class WeightedRandomizerTest : public ::testing::Test {
protected:
    // Reseeding before each test makes the sampled shares repeatable, so a tolerance check cannot
    // pass on one run and fail on the next.
    void SetUp() override { engine::Random::Seed(20240611); }
};

TEST_F(WeightedRandomizerTest, ChancesFollowTheWeights) {
    const int draws = 40000;
    auto counts = Draw(Picker::From(WeightsOf({{"A", 1}, {"B", 3}})), draws);
    // For a chance of 0.25 over 40000 draws the standard deviation of the share is about 0.0022,
    // so 0.01 leaves more than four deviations of room. Fewer draws would need a wider tolerance.
    EXPECT_NEAR(counts["A"] / double(draws), 0.25, 0.01);
    EXPECT_NEAR(counts["B"] / double(draws), 0.75, 0.01);

    // Insertion order is not the order of the walk: the heavy entry first changes nothing.
    counts = Draw(Picker::From(WeightsOf({{"H", 6}, {"L", 2}, {"M", 2}})), draws);
    EXPECT_NEAR(counts["H"] / double(draws), 0.6, 0.01);
    EXPECT_NEAR(counts["L"] / double(draws), 0.2, 0.01);
    EXPECT_NEAR(counts["M"] / double(draws), 0.2, 0.01);
}

TEST_F(WeightedRandomizerTest, DegenerateWeightSets) {
    struct Case {
        const char* name;
        Picker::Weights weights;
        std::map<std::string, int> expected;
    };
    const int n = 300;
    Case cases[] = {
        {"zero weight is never drawn", WeightsOf({{"A", 0}, {"B", 5}}), {{"B", n}}},
        {"a single entry always", WeightsOf({{"ONLY", 17}}), {{"ONLY", n}}},
        // All zero: the last of the sorted pairs, the same one every time.
        {"all zero", WeightsOf({{"A", 0}, {"B", 0}}), {{"B", n}}},
        {"empty gives no entry", Picker::Weights{}, {{"", n}}},
        // Negative weights count as 0, so the total never leaves the generator's range.
        {"negative is never drawn", WeightsOf({{"A", -5}, {"B", 2}}), {{"B", n}}},
        {"only negatives act as all zero", WeightsOf({{"A", -5}, {"B", -1}}), {{"B", n}}},
    };
    // The loop variable is a non-const reference because the weights are moved into the picker, so
    // a case can be used only once. Comparing whole maps also catches a key that should not have
    // been drawn at all, not just a wrong count.
    for (auto& c : cases)
        EXPECT_EQ(Draw(Picker::From(std::move(c.weights)), n), c.expected) << c.name;
}

TEST_F(WeightedRandomizerTest, NoResultWeightIsItsOwnShare) {
    // An entry weight of 1 beside a no-result weight of 1 gives each a share of 1 / (1 + 1) = 0.5.
    Picker picker = Picker::From(WeightsOf({{"A", 1}}));
    picker.noResultWeight = 1;
    const int draws = 20000;
    auto counts = Draw(picker, draws);
    EXPECT_NEAR(counts[""] / double(draws), 0.5, 0.015);
    EXPECT_NEAR(counts["A"] / double(draws), 0.5, 0.015);

    // With a no-result weight present, zero-weight entries lose their fallback: the whole total of
    // 3 belongs to "no result", so "A" is not returned as it would be from an all-zero set alone.
    picker = Picker::From(WeightsOf({{"A", 0}}));
    picker.noResultWeight = 3;
    EXPECT_EQ(Draw(picker, 200), (std::map<std::string, int>{{"", 200}}));
}

TEST_F(WeightedRandomizerTest, SortIsAscendingAndStable) {
    // The negative weight comes back as 0, not -4, so clamping is visible in the sorted pairs. "A"
    // and "X" tie at 1 and keep their insertion order, while "C", added first, moves to the end.
    const auto sorted = Picker::Sort(WeightsOf({{"C", 3}, {"A", 1}, {"X", 1}, {"N", -4}}));
    const std::vector<std::pair<std::string, int>> expected = {
        {"N", 0}, {"A", 1}, {"X", 1}, {"C", 3}};
    EXPECT_EQ(sorted, expected);
}

TEST_F(WeightedRandomizerTest, TheSameSeedReplaysTheSameDrawsFromTheGivenGenerator) {
    const Picker picker = Picker::From(WeightsOf({{"A", 1}, {"B", 1}, {"C", 1}}));
    engine::RandomGenerator one(77), other(77);
    // A separate generator with the seed from SetUp gives the first value the process-wide one
    // should still produce. Any draw leaking into the shared generator would move it on and break
    // the final comparison.
    const float untouched = engine::RandomGenerator(20240611).Value();
    std::vector<std::string> first, second;
    for (int i = 0; i < 50; ++i) first.push_back(picker.TakeOne(one));
    for (int i = 0; i < 50; ++i) second.push_back(picker.TakeOne(other));
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine::Random::Value(), untouched) << "the process-wide generator drew nothing";
}

TEST_F(WeightedRandomizerTest, LootBoxRewardsAndFoeGroupsAreDrawnByWeight) {
    ContentFixture content;
    const int draws = 20000;
    int knights = 0;
    for (int i = 0; i < draws; ++i) {
        const LootBoxReward* reward = content.box->RandomReward();
        // A fatal assertion is needed here, since the next line dereferences the reward.
        ASSERT_NE(reward, nullptr);
        knights += reward->Id() == "KNIGHT" ? 1 : 0;
    }
    EXPECT_NEAR(knights / double(draws), 0.25, 0.01);

    // A pack draws all its rewards from one picker: the same rewards, in the same order, as a
    // fresh weighing for every draw.
    const auto picker = content.box->RewardPicker();
    std::vector<const LootBoxReward*> kept, fresh;
    // Both runs start from the same seed, so equal lists also show that the kept picker and
    // RandomReward use up the same random values per draw. The lists hold pointers, so the very
    // same reward objects must come back.
    engine::Random::Seed(99);
    for (int i = 0; i < 200; ++i) kept.push_back(picker.TakeOne(engine::Random::Gameplay()));
    engine::Random::Seed(99);
    for (int i = 0; i < 200; ++i) fresh.push_back(content.box->RandomReward());
    EXPECT_EQ(kept, fresh);

    Stage& stage = *content.stage1;
    // The foe lists are empty because only the weights 0, 2, 0 matter: the middle group must win
    // each time. The check compares addresses, so the result has to point into the stage's own
    // vector.
    stage.randomFoes = {StageRandomFoe{{}, 0}, StageRandomFoe{{}, 2}, StageRandomFoe{{}, 0}};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(stage.RandomFoes(engine::Random::Gameplay()), &stage.randomFoes[1]);
    LootBox empty("EMPTY");
    EXPECT_EQ(empty.RandomReward(), nullptr);
}

}  // namespace
}  // namespace vantorra::data
