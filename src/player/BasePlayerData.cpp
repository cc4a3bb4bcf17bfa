// The database access of player records, composite ids and the current player id slot.
#include "player/BasePlayerData.h"

#include "data/GameDatabase.h"

namespace vantorra::player {

const data::GameDatabase* BasePlayerData::GameDatabase() {
    return data::GameDatabase::Current();
}

std::string CompositeId(std::string_view first, std::string_view second) {
    std::string id;
    id.reserve(first.size() + 1 + second.size());
    id.append(first).append("_").append(second);
    return id;
}

std::string CompositeId(std::string_view first, std::string_view second, int position) {
    std::string id = CompositeId(first, second);
    id.append("_").append(std::to_string(position));
    return id;
}

namespace detail {
std::string& CurrentPlayerIdSlot() {
    static std::string id;
    return id;
}
}  // namespace detail

}  // namespace vantorra::player
