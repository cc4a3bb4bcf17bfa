// Level bar, attribute table, currency and stamina views.
#include "screens/ResourceViews.h"

#include <fmt/format.h>

#include <algorithm>

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "data/Currency.h"
#include "data/GameDatabase.h"
#include "player/Player.h"
#include "player/ServiceClock.h"
#include "screens/ScreenDrawing.h"

namespace vantorra::screens {

using app::LanguageManager;
using data::CalculationAttributes;

// Turns level, attribute, currency and stamina data into widget texts, icons and a fill gauge. The
// level view copies its numbers first and shows them on Draw; the other views draw from the data
// they hold, and their Clear draws the empty state. Prices are built as separate currency records,
// so the same currency view can show a cost or a holding. The stamina view also runs a clock each
// Update, which adds recovered points to its own record and redraws it.
void UILevel::SetLevel(const data::ILevel& from) {
    level = from.Level();
    maxLevel = from.MaxLevel();
    collectExp = from.CollectExp();
    nextExp = from.NextExp();
}

void UILevel::Draw() {
    // At the cap the experience numbers read 0, the collected/next text becomes the maximum label
    // and the bar is full, whatever collectExp and nextExp hold.
    const bool atCap = level == maxLevel;
    auto info = [this](const char* key, int value) {
        return useFormatForInfo ? LanguageManager::FormatInfo(key, value, false) : N0(value);
    };
    if (textLevel) {
        std::string text = info("TEXT_TITLE_LEVEL", level);
        if (showMaxLevelInTextLevel) text += "/" + N0(maxLevel);
        textLevel->SetText(std::move(text));
    }
    SetText(textCollectExp, atCap ? "0" : info("TEXT_TITLE_COLLECT_EXP", collectExp));
    SetText(textNextExp, atCap ? "0" : info("TEXT_TITLE_NEXT_EXP", nextExp));
    SetText(textCollectPerNextExp, atCap ? LanguageManager::GetText("TEXT_TITLE_EXP_MAX")
                                         : N0(collectExp) + "/" + N0(nextExp));
    SetText(
        textRequireExp,
        atCap ? "0" : info("TEXT_TITLE_REQUIRE_EXP", data::LevelExpExtention::RequireExp(*this)));
    // A level needing no experience would divide by zero: it reads as a full bar.
    float ratio = 1;
    // The casts keep the fraction that an integer division would drop: 30 of 120 gives 0.25, so
    // the gauge fills a quarter and the text shows 25 percent.
    if (!atCap && nextExp != 0)
        ratio = static_cast<float>(collectExp) / static_cast<float>(nextExp);
    SetText(textExpPercent, app::FormatN2(ratio * 100.0) + "%");
    if (imageExpGage) imageExpGage->SetFillAmount(ratio);
}

// The table pairs a text key with a member pointer and a percent flag: the first eight rows are
// plain numbers, the other twelve percentages. UIAttributes::Draw matches rows to widgets by
// index, so a row added, removed or moved here needs the same change in its widget list.
const std::array<AttributeRow, 20>& AttributeRows() {
    using C = CalculationAttributes;
    static const std::array<AttributeRow, 20> rows{{
        {"TEXT_TITLE_ATTRIBUTE_HP", &C::hp, false},
        {"TEXT_TITLE_ATTRIBUTE_PATK", &C::pAtk, false},
        {"TEXT_TITLE_ATTRIBUTE_PDEF", &C::pDef, false},
        {"TEXT_TITLE_ATTRIBUTE_MATK", &C::mAtk, false},
        {"TEXT_TITLE_ATTRIBUTE_MDEF", &C::mDef, false},
        {"TEXT_TITLE_ATTRIBUTE_SPD", &C::spd, false},
        {"TEXT_TITLE_ATTRIBUTE_EVA", &C::eva, false},
        {"TEXT_TITLE_ATTRIBUTE_ACC", &C::acc, false},
        {"TEXT_TITLE_ATTRIBUTE_HP_RATE", &C::hpRate, true},
        {"TEXT_TITLE_ATTRIBUTE_PATK_RATE", &C::pAtkRate, true},
        {"TEXT_TITLE_ATTRIBUTE_PDEF_RATE", &C::pDefRate, true},
        {"TEXT_TITLE_ATTRIBUTE_MATK_RATE", &C::mAtkRate, true},
        {"TEXT_TITLE_ATTRIBUTE_MDEF_RATE", &C::mDefRate, true},
        {"TEXT_TITLE_ATTRIBUTE_SPD_RATE", &C::spdRate, true},
        {"TEXT_TITLE_ATTRIBUTE_EVA_RATE", &C::evaRate, true},
        {"TEXT_TITLE_ATTRIBUTE_ACC_RATE", &C::accRate, true},
        {"TEXT_TITLE_ATTRIBUTE_CRIT_CHANCE", &C::critChance, true},
        {"TEXT_TITLE_ATTRIBUTE_CRIT_DAMAGE_RATE", &C::critDamageRate, true},
        {"TEXT_TITLE_ATTRIBUTE_BLOCK_CHANCE", &C::blockChance, true},
        {"TEXT_TITLE_ATTRIBUTE_BLOCK_DAMAGE_RATE", &C::blockDamageRate, true},
    }};
    return rows;
}

void UIAttributes::Draw(const CalculationAttributes& value) {
    // Must stay in the order of AttributeRows, as nothing but the index ties a value to its
    // widget. Either pointer of a pair may be null, and that part is then skipped.
    const std::array<std::pair<engine::GameObject*, engine::Text*>, 20> widgets{{
        {containerHp.Get(), textHp.Get()},
        {containerPAtk.Get(), textPAtk.Get()},
        {containerPDef.Get(), textPDef.Get()},
        {containerMAtk.Get(), textMAtk.Get()},
        {containerMDef.Get(), textMDef.Get()},
        {containerSpd.Get(), textSpd.Get()},
        {containerEva.Get(), textEva.Get()},
        {containerAcc.Get(), textAcc.Get()},
        {containerHpRate.Get(), textHpRate.Get()},
        {containerPAtkRate.Get(), textPAtkRate.Get()},
        {containerPDefRate.Get(), textPDefRate.Get()},
        {containerMAtkRate.Get(), textMAtkRate.Get()},
        {containerMDefRate.Get(), textMDefRate.Get()},
        {containerSpdRate.Get(), textSpdRate.Get()},
        {containerEvaRate.Get(), textEvaRate.Get()},
        {containerAccRate.Get(), textAccRate.Get()},
        {containerCritChance.Get(), textCritChance.Get()},
        {containerCritDamageRate.Get(), textCritDamageRate.Get()},
        {containerBlockChance.Get(), textBlockChance.Get()},
        {containerBlockDamageRate.Get(), textBlockDamageRate.Get()},
    }};
    const auto& rows = AttributeRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const float v = value.*rows[i].field;
        if (engine::Text* text = widgets[i].second) {
            text->SetText(useFormatForInfo
                              ? LanguageManager::FormatInfo(rows[i].key, v, rows[i].asPercent)
                              : LanguageManager::FormatNumber(v, rows[i].asPercent));
        }
        // Only a value of exactly 0 hides a container, so negative modifiers stay visible. The
        // state is compared first, so SetActive is called only on a change.
        if (hideInfoIfEmpty && widgets[i].first != nullptr) {
            const bool show = v != 0;
            if (widgets[i].first->ActiveSelf() != show) widgets[i].first->SetActive(show);
        }
    }
}

// Without data, all attributes are drawn as default values, the same picture Clear gives.
void UIAttributes::UpdateData() {
    Draw(data.value_or(CalculationAttributes{}));
}
void UIAttributes::Clear() {
    Draw(CalculationAttributes{});
}

void UICurrency::UpdateData() {
    DrawIcon(imageIcon.Get(), data && data->CurrencyData() ? &data->CurrencyData()->icon : nullptr);
    SetText(textAmount, N0(data ? data->Amount() : 0));
}

void UICurrency::Clear() {
    DrawIcon(imageIcon.Get(), nullptr);
    SetText(textAmount, N0(0));
}

namespace {
// Works on a clone because the record passed in can be the player's own; setting the price on it
// directly would overwrite the amount held.
CurrencyPtr PriceOf(std::shared_ptr<player::PlayerCurrency> record, int amount) {
    if (!record) return nullptr;
    auto copy = record->Clone();
    copy->SetAmount(amount);
    return copy;
}
}  // namespace

// A currency the player has no record of can still be priced: if the database knows the id, a
// temporary record is made for the current player and the amount set on its clone. An unknown id,
// or no database, gives nullptr, so callers must check.
CurrencyPtr UICurrency::PriceIn(const std::string& currencyId, int amount) {
    auto record = player::PlayerCurrency::Of(currencyId);
    if (!record) {
        const data::GameDatabase* database = data::GameDatabase::Current();
        if (database == nullptr || database->FindCurrency(currencyId) == nullptr) return nullptr;
        record = std::make_shared<player::PlayerCurrency>();
        record->SetPlayerId(player::Player::CurrentPlayerId());
        record->SetDataId(currencyId);
    }
    return PriceOf(record, amount);
}

// Returns the player's own record when there is one, not a copy, so changes made through it reach
// that record. Otherwise it is a zero price, or nullptr for an unknown currency.
CurrencyPtr UICurrency::Holding(const std::string& currencyId) {
    if (auto record = player::PlayerCurrency::Of(currencyId)) return record;
    return PriceIn(currencyId, 0);
}

// Looks from the most specific name to the least: the fixed titles of the soft and hard currency,
// a language entry for the id, the currency's own title, and last the bare id, so an unknown
// currency still shows something.
std::string CurrencyTitle(const std::string& currencyId) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database != nullptr) {
        if (currencyId == database->softCurrency.id)
            return app::LanguageManager::GetText(app::GameText::TITLE_SOFT_CURRENCY);
        if (currencyId == database->hardCurrency.id)
            return app::LanguageManager::GetText(app::GameText::TITLE_HARD_CURRENCY);
        // A language file that names the currency puts its key among the screen texts when the
        // English file has it too, so both tables are asked.
        const std::string named =
            app::LanguageManager::GetText("CURRENCY_" + currencyId + "_TITLE");
        if (!named.empty()) return named;
        if (const data::Currency* currency = database->FindCurrency(currencyId))
            return currency->LocalTitle();
    }
    return currencyId;
}

// Gives nullptr when the player has no soft currency record; unlike PriceIn, it makes no temporary
// one.
CurrencyPtr UICurrency::SoftPrice(int amount) {
    return PriceOf(player::PlayerCurrency::SoftCurrency(), amount);
}

void UIStamina::UpdateData() {
    const data::Stamina* stamina = data ? data->StaminaData() : nullptr;
    DrawIcon(imageIcon.Get(), stamina != nullptr ? &stamina->icon : nullptr);
    std::string amount = N0(data ? data->Amount() : 0);
    if (showMaximum && stamina != nullptr) {
        const auto current = player::Player::CurrentPlayer();
        // The maximum depends on the player's level; with no current player, level 1 is used.
        amount += "/" + N0(player::PlayerStamina::MaxAmount(*stamina, current ? current->Level() : 1));
    }
    SetText(textAmount, amount);
}

void UIStamina::Clear() {
    DrawIcon(imageIcon.Get(), nullptr);
    SetText(textAmount, N0(0));
}

void UIStamina::Update() {
    ui::UIDataItem<StaminaPtr>::Update();
    // Other players' stamina keeps the amount last drawn, since the clock would write recovered
    // points into their record.
    if (isCurrentPlayerStamina) RunRecoveryClock(player::ServiceClock::ServiceTime());
}

// Counts the whole recovery periods since RecoveredTime, adds that many points up to the maximum,
// then shows the time to the next one. The countdown is blank without data, without a matching
// stamina in the database, or when the amount is full.
void UIStamina::RunRecoveryClock(int64_t now) {
    const data::GameDatabase* db = data::GameDatabase::Current();
    const data::Stamina* const* found =
        db != nullptr && data ? db->Staminas().Find(data->DataId()) : nullptr;
    // Find gives a pointer to the table's entry, itself a pointer, so both levels are checked
    // before use.
    if (found == nullptr || *found == nullptr) {
        SetText(recoveryingTime, "");
        return;
    }
    const data::Stamina& stamina = **found;
    const auto current = player::Player::CurrentPlayer();
    tempMaxStamina = player::PlayerStamina::MaxAmount(stamina, current ? current->Level() : 1);
    // Returning here leaves RecoveredTime alone and also keeps an amount already above the maximum
    // from being cut down by the min below.
    if (data->Amount() >= tempMaxStamina) {
        SetText(recoveryingTime, "");
        return;
    }
    int64_t elapsed = now - data->RecoveredTime();
    const int64_t unit = player::PlayerStamina::UnitMilliseconds(stamina.recoverUnit);
    // A duration below 1 is authored nonsense that would divide by zero; it counts as 1.
    const int64_t duration = stamina.recoverDuration < 1 ? 1 : stamina.recoverDuration;
    // Both divisions round down, so only full periods count. With a unit of 60000 ms and a
    // duration of 5, an elapsed 720000 ms is 12 units and gives 2 points.
    const int gained = static_cast<int>(elapsed / unit / duration);
    if (gained > 0) {
        data->SetAmount(std::min(data->Amount() + gained, tempMaxStamina));
        // Moved together with the amount; otherwise the next Update would count the same periods
        // again.
        data->SetRecoveredTime(now);
        UpdateData();
        // The points just counted restart the clock from now (the surplus is dropped), so the
        // countdown runs from a full period; the elapsed time from before would read negative.
        elapsed = 0;
    }
    // With a unit of 60000 ms and a duration of 5, the period is 300000 ms: 100000 ms elapsed
    // leaves 200 seconds, shown as 03:20, and a point just gained starts again at 05:00.
    const int64_t secondsLeft = std::max<int64_t>(0, (unit * duration - elapsed) / 1000);
    SetText(recoveryingTime, fmt::format("{:02}:{:02}", (secondsLeft / 60) % 60, secondsLeft % 60));
}

}  // namespace vantorra::screens
