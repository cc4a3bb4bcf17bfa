// A purchase package: a fixed bundle of currencies and items, keyed by its store product id.
// Store purchasing is not part of the game, so packages are shown and granted, never sold.
#pragma once

#include <string>
#include <vector>

#include "data/BaseGameData.h"
#include "data/Currency.h"
#include "data/ItemAmount.h"
#include "data/PresentationRef.h"

namespace vantorra::data {

class IapPackage : public BaseGameData {
public:
    const char* TextKind() const override { return "PACKAGE"; }
    using BaseGameData::BaseGameData;

    std::string productId;
    IconRef icon;
    int rewardSoftCurrency = 0;
    int rewardHardCurrency = 0;
    // Any other currencies granted, by id.
    std::vector<CurrencyAmount> rewardCurrencies;
    std::vector<ItemAmount> rewardItems;

    // Packages are keyed by product id everywhere, not by the name they are authored under.
    const std::string& Id() const override { return productId; }

    // The store's texts; without a store each logs a warning and answers a placeholder
    // ("Unknow", empty text, "N/A").
    std::string GetTitle() const;
    std::string GetDescription() const;
    std::string GetSellPrice() const;

    std::string ToJson() const;
};

}  // namespace vantorra::data
