// The variants of a loaded content pack that `vantorra balance --without` plays beside the pack
// itself, to show what one mechanic is worth: no critical hits, no blocks, no evasion (for
// everyone), or the heroes without their stat buffs, their heals or their skills.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vantorra::data {
class GameDatabase;
}

namespace vantorra::cli::balance {

enum class Without { Crits, Blocks, Evasion, Buffs, Heals, Skills };

// "crits", "blocks", "evasion", "buffs", "heals", "skills".
const std::vector<const char*>& WithoutNames();
std::optional<Without> ParseWithout(std::string_view name);

// Changes the pack's definitions in place (the database must not be shared with a battle that
// is running). Heroes are the characters no stage fields as a foe; a skill a hero shares with a
// foe changes for both.
void ApplyWithout(data::GameDatabase& database, Without without);

}  // namespace vantorra::cli::balance
