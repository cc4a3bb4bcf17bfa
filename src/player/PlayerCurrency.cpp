// Currency records: definitions, lookup and the current player's soft and hard currency.
#include "player/PlayerCurrency.h"

#include "data/GameDatabase.h"

namespace vantorra::player {

// Replaces both counts instead of adding to them: SetAmount(50, 20) on a record holding 100 leaves
// 50. The one-argument SetAmount leaves the purchased count as it was.
PlayerCurrency& PlayerCurrency::SetAmount(int amount, int purchasedAmount) {
    amount_ = amount;
    purchasedAmount_ = purchasedAmount;
    return *this;
}

const data::Currency* PlayerCurrency::CurrencyData() const {
    const data::GameDatabase* db = GameDatabase();
    // A record whose DataId was never set answers nullptr here without a lookup.
    if (db == nullptr || dataId_.empty()) return nullptr;
    return db->Currencies().Get(dataId_);
}

std::span<const RecordField<IPlayerCurrency>> PlayerCurrency::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerCurrency> fields[] = {
        MakeField<&IPlayerCurrency::Id, &IPlayerCurrency::SetId>("id"),
        MakeField<&IPlayerCurrency::PlayerId, &IPlayerCurrency::SetPlayerId>("playerId"),
        MakeField<&IPlayerCurrency::DataId, &IPlayerCurrency::SetDataId>("dataId"),
        MakeField<&IPlayerCurrency::Amount, &IPlayerCurrency::SetAmount>("amount"),
        MakeField<&IPlayerCurrency::PurchasedAmount, &IPlayerCurrency::SetPurchasedAmount>("purchasedAmount"),
    };
    // The array is static, so the span stays valid after the return and later calls share the same
    // entries.
    return fields;
}

void PlayerCurrency::CloneTo(const IPlayerCurrency& from, IPlayerCurrency& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerCurrency> PlayerCurrency::Clone() const {
    auto copy = std::make_shared<PlayerCurrency>();
    // The "id" entry passes through SetId, which does nothing; the copy's Id() comes out equal
    // because playerId and dataId are copied.
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerCurrency::TryGetData(const std::string& playerId, const std::string& dataId,
                                std::shared_ptr<PlayerCurrency>& out) {
    // The parts are joined in the same order as in Id(), player first; otherwise the key would
    // match no record.
    return TryGetById(CompositeId(playerId, dataId), out);
}

bool PlayerCurrency::TryGetData(const std::string& dataId, std::shared_ptr<PlayerCurrency>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, out);
}

std::shared_ptr<PlayerCurrency> PlayerCurrency::Of(const std::string& currencyId) {
    std::shared_ptr<PlayerCurrency> record;
    // The bool can be dropped because record starts out null, and callers test the pointer.
    TryGetData(currencyId, record);
    return record;
}

bool PlayerCurrency::HaveEnough(const std::string& currencyId, int amount) {
    const auto record = Of(currencyId);
    // With 30 held, 30 passes and 31 fails. Without a record even an amount of 0 fails.
    // PurchasedAmount is not added in.
    return record != nullptr && record->Amount() >= amount;
}

std::shared_ptr<PlayerCurrency> PlayerCurrency::SoftCurrency() {
    const data::GameDatabase* db = GameDatabase();
    return db != nullptr ? Of(db->softCurrency.id) : nullptr;
}

std::shared_ptr<PlayerCurrency> PlayerCurrency::HardCurrency() {
    const data::GameDatabase* db = GameDatabase();
    return db != nullptr ? Of(db->hardCurrency.id) : nullptr;
}

bool PlayerCurrency::HaveEnoughSoftCurrency(int amount) {
    const auto record = SoftCurrency();
    // A missing database gives a null record as well, so it reads as not enough.
    return record != nullptr && record->Amount() >= amount;
}

bool PlayerCurrency::HaveEnoughHardCurrency(int amount) {
    const auto record = HardCurrency();
    return record != nullptr && record->Amount() >= amount;
}

}  // namespace vantorra::player
