// What a stage's star goals and first-clear reward read as, for the stage screens and the win
// screen: each goal with a full star when met, an empty one when not, and what it still pays.
#pragma once

#include <string>
#include <vector>

#include "data/BaseStage.h"

namespace vantorra::screens {

// "Win", "No hero lost", "In 14 turns", "With a Healer", in the player's language.
std::string StarGoalText(const data::StarGoal& goal);
// "+5 Gem(s)" (several currencies joined by ", "); "" for nothing.
std::string RewardText(const std::vector<data::CurrencyAmount>& amounts);
// One line per goal, "★ Win" for a goal in `metBits`, "☆ No hero lost  +10 Gem(s)" for one still
// to earn; then "First clear  +20 Gem(s)" while the stage has never been won. "" when the
// stage names neither.
std::string StageGoalsText(const data::BaseStage& stage, int metBits, bool cleared);
// The goals the current player has met on that stage (0 for one never won), and whether it is
// cleared.
int StageGoalsMet(const data::BaseStage& stage, bool* cleared = nullptr);

}  // namespace vantorra::screens
