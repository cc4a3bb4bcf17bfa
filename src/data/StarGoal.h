// Star goals: what a stage asks of a win beyond the win itself, each paying its reward the first
// time it is met, and the chests a chapter opens once enough of its goals are met.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/Currency.h"

namespace vantorra::data {

enum class StarGoalKind {
    // The stage is won.
    Win,
    // Won with every hero of the team standing.
    LoseNoHero,
    // Won within `turns` turns of the battle.
    WithinTurns,
    // Won with a hero of `role` in the team that fought.
    WithRole,
};

struct StarGoal {
    StarGoalKind kind = StarGoalKind::Win;
    // For WithinTurns: the most turns the win may take (at least 1).
    int turns = 0;
    std::vector<CurrencyAmount> rewardCurrencies;
    // For WithRole: the role (CharacterItem::role) the team must hold.
    std::string role;
};

// A stage names at most this many goals; a cleared stage keeps which of them were met as bits.
inline constexpr int kMaxStarGoals = 3;

struct StarChest {
    // Unique among the chests; kept in the player's record of opened chests.
    std::string id;
    // The chapter (BaseStage::ChapterId) whose stars count.
    std::string chapter;
    // The stars of the chapter's goals it needs.
    int stars = 0;
    std::vector<CurrencyAmount> rewardCurrencies;
};

}  // namespace vantorra::data

namespace vantorra::data {

// The stars a cleared stage's stored goal bits are worth: the bits of goals the stage still
// names (a goal the content dropped counts no longer).
inline int CountStars(int goalBits, size_t goalCount) {
    int stars = 0;
    for (size_t i = 0; i < goalCount && i < static_cast<size_t>(kMaxStarGoals); ++i) {
        stars += (goalBits >> i) & 1;
    }
    return stars;
}

}  // namespace vantorra::data
