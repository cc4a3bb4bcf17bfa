// Package store texts and the package's JSON form.
#include "data/IapPackage.h"

#include "data/JsonForm.h"
#include "engine/Log.h"

namespace vantorra::data {

namespace {

void WarnNoStore(const std::string& productId, const char* what) {
    // The literal becomes a std::string first, since + cannot join two plain char pointers.
    engine::Log::Warning("Store purchasing is not enabled: no " + std::string(what) +
                         " for package `" + productId + "`");
}

}  // namespace

std::string IapPackage::GetTitle() const {
    WarnNoStore(productId, "title");
    return "Unknow";
}

std::string IapPackage::GetDescription() const {
    WarnNoStore(productId, "description");
    return std::string();
}

std::string IapPackage::GetSellPrice() const {
    WarnNoStore(productId, "price");
    return "N/A";
}

std::string IapPackage::ToJson() const {
    JsonObject form;
    form.Text("id", Id())
        .Int("rewardSoftCurrency", rewardSoftCurrency)
        .Int("rewardHardCurrency", rewardHardCurrency);
    // Written only when there are further currencies, so other packages have no such member at
    // all.
    if (!rewardCurrencies.empty()) form.Raw("rewardCurrencies", JsonListOf(rewardCurrencies));
    // This member is present even for an empty list, as []. An entry without an item id or with an
    // amount of 0 or less gives empty text, which JsonList drops.
    return form.Raw("rewardItems", JsonListOf(rewardItems)).Str();
}

}  // namespace vantorra::data
