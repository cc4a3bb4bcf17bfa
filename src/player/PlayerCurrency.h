// How much of one currency a player holds, and their table with the current player's record of
// each currency.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
struct Currency;
}

namespace vantorra::player {

class PlayerCurrency final : public BasePlayerData,
                             public IPlayerCurrency,
                             public PlayerTable<PlayerCurrency> {
public:
    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The currency id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    int Amount() const override { return amount_; }
    void SetAmount(int value) override { amount_ = value; }
    // Currency bought; a new player's start amount counts here too.
    int PurchasedAmount() const override { return purchasedAmount_; }
    void SetPurchasedAmount(int value) override { purchasedAmount_ = value; }
    // Both at once; answers this record so that a new record can be filled in one expression.
    PlayerCurrency& SetAmount(int amount, int purchasedAmount);

    // The definition of DataId, or nullptr.
    const data::Currency* CurrencyData() const;

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerCurrency>> Fields();
    static void CloneTo(const IPlayerCurrency& from, IPlayerCurrency& to);
    std::shared_ptr<PlayerCurrency> Clone() const;

    static bool TryGetData(const std::string& playerId, const std::string& dataId,
                           std::shared_ptr<PlayerCurrency>& out);
    static bool TryGetData(const std::string& dataId, std::shared_ptr<PlayerCurrency>& out);

    // The current player's record of the currency `currencyId`, or nullptr; and whether it holds
    // at least `amount`.
    static std::shared_ptr<PlayerCurrency> Of(const std::string& currencyId);
    static bool HaveEnough(const std::string& currencyId, int amount);
    // The same for the database's soft / hard currency.
    static std::shared_ptr<PlayerCurrency> SoftCurrency();
    static std::shared_ptr<PlayerCurrency> HardCurrency();
    static bool HaveEnoughSoftCurrency(int amount);
    static bool HaveEnoughHardCurrency(int amount);

private:
    std::string playerId_;
    std::string dataId_;
    int amount_ = 0;
    int purchasedAmount_ = 0;
};

}  // namespace vantorra::player
