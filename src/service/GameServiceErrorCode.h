// The error codes a service call answers with when a game rule refuses it. Each code is also the
// key of its text in the language table, which the error dialog shows.
#pragma once

#include <string>

namespace vantorra::data {
class GameDatabase;
}

namespace vantorra::service {

struct GameServiceErrorCode {
    static constexpr const char* ERROR_PREFIX = "ERROR_";

    // Answered at the service boundary when the store itself fails (the backend rolled back).
    static constexpr const char* UNKNOW = "ERROR_UNKNOW";
    static constexpr const char* EMPTY_USERNAME_OR_PASSWORD = "ERROR_EMPTY_USERNAME_OR_PASSWORD";
    static constexpr const char* EXISTED_USERNAME = "ERROR_EXISTED_USERNAME";
    static constexpr const char* EMPTY_PROFILE_NAME = "ERROR_EMPTY_PROFILE_NAME";
    static constexpr const char* EXISTED_PROFILE_NAME = "ERROR_EXISTED_PROFILE_NAME";
    static constexpr const char* INVALID_USERNAME_OR_PASSWORD =
        "ERROR_INVALID_USERNAME_OR_PASSWORD";
    // Also answered by the service itself when an operation for the logged-in player is called
    // while nobody is logged in.
    static constexpr const char* INVALID_LOGIN_TOKEN = "ERROR_INVALID_LOGIN_TOKEN";
    static constexpr const char* INVALID_PLAYER_DATA = "ERROR_INVALID_PLAYER_DATA";
    static constexpr const char* INVALID_PLAYER_ITEM_DATA = "ERROR_INVALID_PLAYER_ITEM_DATA";
    static constexpr const char* INVALID_ITEM_DATA = "ERROR_INVALID_ITEM_DATA";
    static constexpr const char* INVALID_FORMATION_DATA = "ERROR_INVALID_FORMATION_DATA";
    static constexpr const char* INVALID_STAGE_DATA = "ERROR_INVALID_STAGE_DATA";
    static constexpr const char* INVALID_LOOT_BOX_DATA = "ERROR_INVALID_LOOT_BOX_DATA";
    static constexpr const char* INVALID_IAP_PACKAGE_DATA = "ERROR_INVALID_IAP_PACKAGE_DATA";
    static constexpr const char* INVALID_EQUIP_POSITION = "ERROR_INVALID_EQUIP_POSITION";
    static constexpr const char* INVALID_BATTLE_SESSION = "ERROR_INVALID_BATTLE_SESSION";
    static constexpr const char* NOT_ENOUGH_SOFT_CURRENCY = "ERROR_NOT_ENOUGH_SOFT_CURRENCY";
    static constexpr const char* NOT_ENOUGH_HARD_CURRENCY = "ERROR_NOT_ENOUGH_HARD_CURRENCY";
    // Short of a currency that is neither the soft nor the hard one.
    static constexpr const char* NOT_ENOUGH_CURRENCY = "ERROR_NOT_ENOUGH_CURRENCY";
    static constexpr const char* NOT_ENOUGH_STAGE_STAMINA = "ERROR_NOT_ENOUGH_STAGE_STAMINA";
    static constexpr const char* NOT_ENOUGH_ITEMS = "ERROR_NOT_ENOUGH_ITEMS";
    static constexpr const char* CANNOT_EVOLVE = "ERROR_CANNOT_EVOLVE";
    static constexpr const char* NOT_AVAILABLE = "ERROR_NOT_AVAILABLE";
    static constexpr const char* INVALID_TURN_COUNT = "ERROR_INVALID_TURN_COUNT";
    static constexpr const char* INVALID_STAR_CHEST_DATA = "ERROR_INVALID_STAR_CHEST_DATA";
    static constexpr const char* NOT_ENOUGH_STARS = "ERROR_NOT_ENOUGH_STARS";
    static constexpr const char* STAR_CHEST_OPENED = "ERROR_STAR_CHEST_OPENED";
    // A daily quest id the content does not list.
    static constexpr const char* INVALID_QUEST_DATA = "ERROR_INVALID_QUEST_DATA";
    // A daily quest whose count has not reached its target today.
    static constexpr const char* QUEST_NOT_DONE = "ERROR_QUEST_NOT_DONE";
    // Today's reward of that quest, or of the login calendar, is already paid.
    static constexpr const char* ALREADY_CLAIMED = "ERROR_ALREADY_CLAIMED";

    // The code for too little of the currency `currencyId`: the soft or hard currency's own code,
    // else the general one.
    static const char* NotEnoughCurrency(const data::GameDatabase& database,
                                         const std::string& currencyId);
};

}  // namespace vantorra::service
