// Base of every player record: the way to the running game database, and the composite ids the
// records without a stored id are keyed by. The tables are in PlayerTable.h.
#pragma once

#include <string>
#include <string_view>

namespace vantorra::data {
class GameDatabase;
}

namespace vantorra::player {

class BasePlayerData {
public:
    virtual ~BasePlayerData() = default;

    // The database the game instance set up, or nullptr before it has; every derived value of a
    // record answers its neutral value (level 1, price 0, no definition) while it is absent.
    static const data::GameDatabase* GameDatabase();
};

// The parts of a composite id joined with "_": player id and definition id for currencies,
// staminas, unlocked items and cleared stages, player id and type for auths, and player id,
// formation id and slot position for formation slots.
std::string CompositeId(std::string_view first, std::string_view second);
std::string CompositeId(std::string_view first, std::string_view second, int position);

namespace detail {
// Storage behind Player::CurrentPlayerId; the tables read it for their current-player forms
// without depending on Player itself.
std::string& CurrentPlayerIdSlot();
}  // namespace detail

}  // namespace vantorra::player
