// Field-wise arithmetic and the description text of a stat set.
#include "data/CalculationAttributes.h"

#include <array>
#include <cmath>

#include "data/JsonForm.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"

namespace vantorra::data {

namespace {

using Field = float CalculationAttributes::*;

// The loops below tell flat fields from rates by index against this count, so a new flat field
// must go before hpRate and raise it.
constexpr int kFlatFieldCount = 8;

// Field order is the description order; the first eight are the flat values.
constexpr std::array<Field, 20> kFields = {
    &CalculationAttributes::hp,          &CalculationAttributes::pAtk,
    &CalculationAttributes::pDef,        &CalculationAttributes::mAtk,
    &CalculationAttributes::mDef,        &CalculationAttributes::spd,
    &CalculationAttributes::eva,         &CalculationAttributes::acc,
    &CalculationAttributes::hpRate,      &CalculationAttributes::pAtkRate,
    &CalculationAttributes::pDefRate,    &CalculationAttributes::mAtkRate,
    &CalculationAttributes::mDefRate,    &CalculationAttributes::spdRate,
    &CalculationAttributes::evaRate,     &CalculationAttributes::accRate,
    &CalculationAttributes::critChance,  &CalculationAttributes::critDamageRate,
    &CalculationAttributes::blockChance, &CalculationAttributes::blockDamageRate,
};

// Matched to kFields by index: entry 8 names hpRate in both. Reorder or extend the two together,
// or a value is shown under another field's name.
constexpr std::array<const char*, 20> kTextKeys = {
    app::GameText::TITLE_ATTRIBUTE_HP,           app::GameText::TITLE_ATTRIBUTE_PATK,
    app::GameText::TITLE_ATTRIBUTE_PDEF,         app::GameText::TITLE_ATTRIBUTE_MATK,
    app::GameText::TITLE_ATTRIBUTE_MDEF,         app::GameText::TITLE_ATTRIBUTE_SPD,
    app::GameText::TITLE_ATTRIBUTE_EVA,          app::GameText::TITLE_ATTRIBUTE_ACC,
    app::GameText::TITLE_ATTRIBUTE_HP_RATE,      app::GameText::TITLE_ATTRIBUTE_PATK_RATE,
    app::GameText::TITLE_ATTRIBUTE_PDEF_RATE,    app::GameText::TITLE_ATTRIBUTE_MATK_RATE,
    app::GameText::TITLE_ATTRIBUTE_MDEF_RATE,    app::GameText::TITLE_ATTRIBUTE_SPD_RATE,
    app::GameText::TITLE_ATTRIBUTE_EVA_RATE,     app::GameText::TITLE_ATTRIBUTE_ACC_RATE,
    app::GameText::TITLE_ATTRIBUTE_CRIT_CHANCE,  app::GameText::TITLE_ATTRIBUTE_CRIT_DAMAGE_RATE,
    app::GameText::TITLE_ATTRIBUTE_BLOCK_CHANCE, app::GameText::TITLE_ATTRIBUTE_BLOCK_DAMAGE_RATE,
};

// The rate field that belongs to each flat field.
constexpr std::array<Field, kFlatFieldCount> kRateOf = {
    &CalculationAttributes::hpRate,   &CalculationAttributes::pAtkRate,
    &CalculationAttributes::pDefRate, &CalculationAttributes::mAtkRate,
    &CalculationAttributes::mDefRate, &CalculationAttributes::spdRate,
    &CalculationAttributes::evaRate,  &CalculationAttributes::accRate,
};

// The product stays in single precision: 10 * 1.1f is exactly 11 as a float but 11.0000002 in
// double, and rounding that up would hand out a point nobody authored.
float RoundUp(float value, float factor) {
    // Rounds towards positive infinity, so negative values shrink: 3 at 1.5 gives 5, while -3 at
    // 1.5 gives -4.
    return std::ceil(value * factor);
}

}  // namespace

// Sums rates as well as flat values, with no rounding. A member absent from kFields would come out
// as 0 here.
CalculationAttributes CalculationAttributes::operator+(const CalculationAttributes& other) const {
    CalculationAttributes result;
    for (Field field : kFields) result.*field = this->*field + other.*field;
    return result;
}

// Nothing is clamped: taking 5 hp from 3 hp leaves -2.
CalculationAttributes CalculationAttributes::operator-(const CalculationAttributes& other) const {
    CalculationAttributes result;
    for (Field field : kFields) result.*field = this->*field - other.*field;
    return result;
}

CalculationAttributes CalculationAttributes::operator*(float b) const {
    CalculationAttributes result;
    for (size_t i = 0; i < kFields.size(); ++i) {
        const Field field = kFields[i];
        // Rounding per field makes the order of adding and scaling matter: two sets of 1 hp at 1.5
        // give 3 when summed first, but 2 + 2 = 4 when scaled first.
        result.*field = i < kFlatFieldCount ? RoundUp(this->*field, b) : this->*field * b;
    }
    return result;
}

// Starts from a copy, so the critical and block numbers, which have no entry in kRateOf, pass
// through unchanged.
CalculationAttributes CalculationAttributes::ApplyRates() const {
    CalculationAttributes result = *this;
    for (size_t i = 0; i < kFlatFieldCount; ++i) {
        const Field flat = kFields[i];
        // Only the gain is rounded, not the total: hp 10.5 with hpRate 0.1 gains ceil(1.05) = 2
        // and becomes 12.5.
        result.*flat = this->*flat + RoundUp(this->*flat, this->*kRateOf[i]);
        // Clearing the rate keeps a second call from adding the gain again, since ceil(flat * 0)
        // is 0.
        result.*kRateOf[i] = 0;
    }
    return result;
}

std::string CalculationAttributes::GetDescription(
    const CalculationAttributes& bonusAttributes) const {
    std::string text;
    for (size_t i = 0; i < kFields.size(); ++i) {
        const float value = this->*kFields[i];
        const float bonus = bonusAttributes.*kFields[i];
        // The two are tested apart rather than as a sum, so a value of 5 with a bonus of -5 still
        // gets its line.
        if (value == 0 && bonus == 0) continue;
        // The last argument is false for the eight flat fields and true from hpRate on, where the
        // numbers are fractions.
        text +=
            app::LanguageManager::FormatAttribute(kTextKeys[i], value, bonus, i >= kFlatFieldCount);
        // Depends on the field's place in the table, not on whether another line follows: a set
        // with only hp still ends in a break.
        if (i + 1 < kFields.size()) text += '\n';
    }
    return text;
}

std::string CalculationAttributes::ToJson() const {
    return JsonObject()
        .Float("hp", hp)
        .Float("pAtk", pAtk)
        .Float("pDef", pDef)
        .Float("mAtk", mAtk)
        .Float("mDef", mDef)
        .Float("spd", spd)
        .Float("eva", eva)
        .Float("acc", acc)
        .Float("hpRate", hpRate)
        .Float("pAtkRate", pAtkRate)
        .Float("pDefRate", pDefRate)
        .Float("mAtkRate", mAtkRate)
        .Float("mDefRate", mDefRate)
        .Float("spdRate", spdRate)
        .Float("evaRate", evaRate)
        .Float("accRate", accRate)
        .Float("critChance", critChance)
        .Float("critDamageRate", critDamageRate)
        .Float("blockChance", blockChance)
        .Float("blockDamageRate", blockDamageRate)
        .Str();
}

}  // namespace vantorra::data
