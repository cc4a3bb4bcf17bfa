// The small views every screen carries: the level bar (UILevel), the attribute table
// (UIAttributes), a currency amount (UICurrency) and a stamina amount with its recovery countdown
// (UIStamina).
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "data/CalculationAttributes.h"
#include "data/ILevel.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"
#include "ui/UIDataItem.h"

namespace vantorra::screens {

// Level and experience, written by the owning view into level/maxLevel/collectExp/nextExp and
// drawn every frame.
class UILevel : public engine::Component, public data::ILevel {
public:
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textCollectExp;
    engine::Ref<engine::Text> textNextExp;
    engine::Ref<engine::Text> textCollectPerNextExp;
    engine::Ref<engine::Text> textRequireExp;
    engine::Ref<engine::Text> textExpPercent;
    engine::Ref<engine::Image> imageExpGage;
    bool showMaxLevelInTextLevel = false;
    bool useFormatForInfo = false;
    int level = 1;
    int maxLevel = 1;
    int collectExp = 0;
    int nextExp = 0;

    int Level() const override { return level; }
    int MaxLevel() const override { return maxLevel; }
    int CollectExp() const override { return collectExp; }
    int NextExp() const override { return nextExp; }
    void SetLevel(const data::ILevel& from);

    // Draws now; the frame step calls it too.
    void Draw();

protected:
    void Update() override { Draw(); }
};

using AttributesValue = std::optional<data::CalculationAttributes>;

// The twenty attributes in table order: the language key of each label, the field, and whether
// it reads as a percentage (the rates and chances do).
struct AttributeRow {
    const char* key;
    float data::CalculationAttributes::*field;
    bool asPercent;
};
const std::array<AttributeRow, 20>& AttributeRows();

class UIAttributes : public ui::UIDataItem<AttributesValue> {
public:
    engine::Ref<engine::GameObject> containerHp;
    engine::Ref<engine::Text> textHp;
    engine::Ref<engine::GameObject> containerPAtk;
    engine::Ref<engine::Text> textPAtk;
    engine::Ref<engine::GameObject> containerPDef;
    engine::Ref<engine::Text> textPDef;
    engine::Ref<engine::GameObject> containerMAtk;
    engine::Ref<engine::Text> textMAtk;
    engine::Ref<engine::GameObject> containerMDef;
    engine::Ref<engine::Text> textMDef;
    engine::Ref<engine::GameObject> containerSpd;
    engine::Ref<engine::Text> textSpd;
    engine::Ref<engine::GameObject> containerEva;
    engine::Ref<engine::Text> textEva;
    engine::Ref<engine::GameObject> containerAcc;
    engine::Ref<engine::Text> textAcc;
    engine::Ref<engine::GameObject> containerHpRate;
    engine::Ref<engine::Text> textHpRate;
    engine::Ref<engine::GameObject> containerPAtkRate;
    engine::Ref<engine::Text> textPAtkRate;
    engine::Ref<engine::GameObject> containerPDefRate;
    engine::Ref<engine::Text> textPDefRate;
    engine::Ref<engine::GameObject> containerMAtkRate;
    engine::Ref<engine::Text> textMAtkRate;
    engine::Ref<engine::GameObject> containerMDefRate;
    engine::Ref<engine::Text> textMDefRate;
    engine::Ref<engine::GameObject> containerSpdRate;
    engine::Ref<engine::Text> textSpdRate;
    engine::Ref<engine::GameObject> containerEvaRate;
    engine::Ref<engine::Text> textEvaRate;
    engine::Ref<engine::GameObject> containerAccRate;
    engine::Ref<engine::Text> textAccRate;
    engine::Ref<engine::GameObject> containerCritChance;
    engine::Ref<engine::Text> textCritChance;
    engine::Ref<engine::GameObject> containerCritDamageRate;
    engine::Ref<engine::Text> textCritDamageRate;
    engine::Ref<engine::GameObject> containerBlockChance;
    engine::Ref<engine::Text> textBlockChance;
    engine::Ref<engine::GameObject> containerBlockDamageRate;
    engine::Ref<engine::Text> textBlockDamageRate;
    bool useFormatForInfo = false;
    bool hideInfoIfEmpty = false;

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return false; }

private:
    void Draw(const data::CalculationAttributes& value);
};

using CurrencyPtr = std::shared_ptr<const player::PlayerCurrency>;

class UICurrency : public ui::UIDataItem<CurrencyPtr> {
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> textAmount;

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return !data || data->DataId().empty(); }

    // A copy of the player's soft currency record holding `amount`, so a price shows with the
    // currency's icon; nullptr when the player has no such record. Items are priced in it.
    static CurrencyPtr SoftPrice(int amount);
    void ShowSoftPrice(int amount) { SetData(SoftPrice(amount)); }
    // The same for the currency `currencyId`; a player who holds none of a currency the game has
    // (one added to the content after they started) still sees its icon.
    static CurrencyPtr PriceIn(const std::string& currencyId, int amount);
    // The current player's record of `currencyId` as it is, or that fallback with 0.
    static CurrencyPtr Holding(const std::string& currencyId);
};

// The shown name of a currency: the soft and hard currency keep their own title texts, any other
// is named by its definition (CURRENCY_<id>_TITLE, else the id).
std::string CurrencyTitle(const std::string& currencyId);

// Mutable: the recovery clock adds the points that came back to the player's own record between
// service calls (the service keeps its own count).
using StaminaPtr = std::shared_ptr<player::PlayerStamina>;

class UIStamina : public ui::UIDataItem<StaminaPtr> {
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> textAmount;
    engine::Ref<engine::Text> recoveryingTime;
    bool isCurrentPlayerStamina = false;
    // "26/30": the amount with the current player's maximum (the header's stamina).
    bool showMaximum = false;
    int tempMaxStamina = 0;

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return !data || data->DataId().empty(); }

    // One step of the recovery clock at service time `now` (milliseconds); the frame step calls it
    // with the device time plus the service time offset.
    void RunRecoveryClock(int64_t now);

protected:
    void Update() override;
};

}  // namespace vantorra::screens
