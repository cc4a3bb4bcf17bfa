// JSON forms of currencies, staminas and formations.
#include "data/Currency.h"

#include "data/JsonForm.h"

namespace vantorra::data {

// Leaves out the icon and the localised title, so the form is the same in every language.
std::string Currency::ToJson() const {
    return JsonObject().Text("id", id).Int("startAmount", startAmount).Str();
}

std::string CurrencyAmount::ToJson() const {
    if (currency.empty() || amount <= 0) return std::string();
    return JsonObject().Text("currency", currency).Int("amount", amount).Str();
}

std::string Stamina::ToJson() const {
    // The unit goes out as its enum number, Minutes as 1, so renumbering StaminaUnit changes the
    // form.
    return JsonObject()
        .Text("id", id)
        .Raw("maxAmountTable", maxAmountTable.ToJson())
        .Int("recoverUnit", static_cast<int>(recoverUnit))
        .Int("recoverDuration", recoverDuration)
        .Str();
}

std::string Formation::ToJson() const {
    return JsonObject().Text("id", id).Str();
}

}  // namespace vantorra::data
