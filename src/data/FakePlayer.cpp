// Experience totals of made-up helper players.
#include "data/FakePlayer.h"

#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/JsonForm.h"

namespace vantorra::data {

// Sums through TotalExpToLevel, the helper item tiers use too, with playerMaxLevel as the table's
// maximum level.
int FakePlayer::GetExp(const GameDatabase& database) const {
    return TotalExpToLevel(database.playerExpTable, level, database.playerMaxLevel);
}

int FakePlayer::GetMainCharacterExp() const {
    // Either pointer may be unset, and without a tier there is no table to read.
    if (mainCharacter == nullptr || mainCharacter->itemTier == nullptr) return 0;
    return mainCharacter->itemTier->ExpToReachLevel(mainCharacterLevel);
}

std::string FakePlayer::ToJson() const {
    // Without a main character its member stays in the form as empty text, and the level is still
    // written.
    return JsonObject()
        .Text("profileName", profileName)
        .Int("level", level)
        .Text("mainCharacter", mainCharacter != nullptr ? mainCharacter->Id() : "")
        .Int("mainCharacterLevel", mainCharacterLevel)
        .Str();
}

}  // namespace vantorra::data
