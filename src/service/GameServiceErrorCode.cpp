// Which code names a shortage of a currency.
#include "service/GameServiceErrorCode.h"

#include "data/GameDatabase.h"

namespace vantorra::service {

const char* GameServiceErrorCode::NotEnoughCurrency(const data::GameDatabase& database,
                                                    const std::string& currencyId) {
    if (currencyId == database.softCurrency.id) return NOT_ENOUGH_SOFT_CURRENCY;
    if (currencyId == database.hardCurrency.id) return NOT_ENOUGH_HARD_CURRENCY;
    return NOT_ENOUGH_CURRENCY;
}

}  // namespace vantorra::service
