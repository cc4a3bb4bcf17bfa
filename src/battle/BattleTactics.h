// What the optional tactics mean in a battle, asked of characters: the row a character stands
// in and the threat it draws, the element advantage between two characters, and the threat
// draw of a random foe. The rules (CharacterActions.cpp, CharacterEntity::ReceiveDamage) and any
// auto policy ask the same questions here. The tables themselves are data/BattleTactics.h.
#pragma once

#include <string>
#include <vector>

#include "data/BattleTactics.h"

namespace vantorra::engine {
class RandomGenerator;
}

namespace vantorra::battle {

class BaseCharacterEntity;
class CharacterEntity;

// The character's weight when a foe draws a target: its row's threat plus every taunt on it
// (a buff's threat). Never below 0.
float ThreatOf(const BaseCharacterEntity& character);
// The element of the character's hero; "" for none.
const std::string& ElementOf(const BaseCharacterEntity& character);
// The element rates of a strike by `attacker` on `defender`: plain without a table entry.
data::ElementRates ElementRatesBetween(const BaseCharacterEntity* attacker,
                                       const BaseCharacterEntity& defender);

// An index into `foes`, drawn by threat. When every foe weighs the same (a pack without rows,
// threat or taunts) the draw is the uniform one of every other random pick, the very same call
// on the generator, so such a battle plays draw for draw as without tactics. Worked example,
// threats front 3, back 1, foes [front, back, back]: the draw r in [0, 5] falls on the front one
// for r < 3, the first back one for 3 <= r < 4, the last one after.
size_t PickIndexByThreat(const std::vector<CharacterEntity*>& foes,
                         engine::RandomGenerator& random);

}  // namespace vantorra::battle
