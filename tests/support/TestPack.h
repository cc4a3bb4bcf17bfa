// The test content pack (tests/support/pack/), read through the content loader as the game reads
// its own: the battle tests' heroes, skills and two-wave stage (battle.json, with the game-wide
// settings), the battle bench's five-a-side three-wave stage (bench.json) and the battle frame
// bench's long battle on scenery (frame.json).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"

namespace vantorra::support {

std::filesystem::path TestPackDirectory();

// The pack, set up. A pack that does not load is a broken fixture rather than a failing case:
// every error is printed and the program ends.
std::unique_ptr<data::GameDatabase> LoadTestPack();

// A definition of `database` by id, to be changed for one case (the database is the caller's
// own copy). A missing id or a definition of another kind ends the program, as above.
data::BaseItem* EditItem(data::GameDatabase& database, const std::string& id);
data::BaseStage* EditStage(data::GameDatabase& database, const std::string& id);

// Ends the program with `what` about the pack.
[[noreturn]] void BrokenPack(const std::string& what);

// EditItem or EditStage as the kind T (data::CharacterItem, data::Stage, ...).
template <class T>
T* Edit(data::GameDatabase& database, const std::string& id) {
    T* found = nullptr;
    if constexpr (std::is_base_of_v<data::BaseStage, T>) {
        found = dynamic_cast<T*>(EditStage(database, id));
    } else {
        found = dynamic_cast<T*>(EditItem(database, id));
    }
    if (found == nullptr) BrokenPack(id + " is of another kind");
    return found;
}

}  // namespace vantorra::support
