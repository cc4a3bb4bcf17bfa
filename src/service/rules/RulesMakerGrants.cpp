// The maker's grants: one transaction each, so a store fault leaves nothing half granted.
#include <exception>
#include <string>

#include "data/GameDatabase.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

// Returns an empty string on success and otherwise a message for the person asking. The arguments
// are checked before the transaction opens, so a refused request writes nothing.
std::string RulesGameService::MakerGrantCurrency(const std::string& playerId,
                                                 const std::string& currencyId, int64_t amount) {
    if (playerId.empty() || !Store().FindPlayer(playerId)) return "nobody is logged in";
    // Asks Current directly because RulesDatabase would throw without content, and here that case
    // should become a message.
    const data::GameDatabase* db = data::GameDatabase::Current();
    if (db == nullptr || !db->Currencies().Contains(currencyId))
        return "there is no currency \"" + currencyId + "\"";
    if (amount <= 0) return "the amount must be 1 or more";
    try {
        Store().RunTransaction([&] {
            // Reading inside the transaction keeps the read, a possible first insert of the
            // currency row and the update together.
            auto currency = GetCurrency(playerId, currencyId);
            currency->SetAmount(AddGrant(currency->Amount(), amount));
            Store().UpdateCurrency(*currency);
        });
    } catch (const std::exception& error) {
        return std::string("the store refused the grant: ") + error.what();
    }
    return {};
}

std::string RulesGameService::MakerGrantItem(const std::string& playerId, const std::string& dataId,
                                             int amount) {
    if (playerId.empty() || !Store().FindPlayer(playerId)) return "nobody is logged in";
    const data::GameDatabase* db = data::GameDatabase::Current();
    // The check has to come first: GrantItems returns without a word for an unknown id, which
    // would look like success here.
    if (db == nullptr || !db->Items().Contains(dataId)) return "there is no item \"" + dataId + "\"";
    if (amount <= 0 || amount > kMakerMaxItemGrant)
        return "the amount must be from 1 to " + std::to_string(kMakerMaxItemGrant);
    try {
        Store().RunTransaction([&] {
            // GrantItems needs lists to fill, but it also writes the items itself, so they can be
            // dropped.
            Records<player::PlayerItem> created, updated;
            GrantItems(playerId, dataId, amount, created, updated);
        });
    } catch (const std::exception& error) {
        return std::string("the store refused the grant: ") + error.what();
    }
    return {};
}

}  // namespace vantorra::service
