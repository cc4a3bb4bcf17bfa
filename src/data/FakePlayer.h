// A made-up helper player offered in the helper list.
#pragma once

#include <string>

namespace vantorra::data {

class CharacterItem;
class GameDatabase;

struct FakePlayer {
    std::string profileName;
    int level = 0;
    const CharacterItem* mainCharacter = nullptr;
    int mainCharacterLevel = 0;

    // Total player experience at `level`, from the database's player table (0 at level 1).
    int GetExp(const GameDatabase& database) const;
    // Total experience of the main character at mainCharacterLevel, from its tier (0 without a
    // character or a tier, or at level 1).
    int GetMainCharacterExp() const;

    // The export form, the main character by id.
    std::string ToJson() const;
};

}  // namespace vantorra::data
