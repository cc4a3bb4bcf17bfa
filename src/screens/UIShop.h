// The shop: loot boxes with one price per pack and the chance of each reward, and the purchase
// packages. Buying a pack is a service call whose new items then show in the reward dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/IapPackage.h"
#include "data/LootBox.h"
#include "screens/ResourceViews.h"
#include "screens/UIItem.h"
#include "ui/UIBase.h"
#include "ui/UIDataItemList.h"

namespace vantorra::screens {

// One reward of a loot box and its chance in percent: its weight over the sum of the box's weights.
struct LootBoxRewardChance {
    const data::LootBoxReward* reward = nullptr;
    float percent = 0;
};

class UILootBox : public ui::UIDataItem<const data::LootBox*> {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> imageIcon;
    // One per pack, in pack order.
    std::vector<engine::Ref<UICurrency>> uiCurrencies;
    // One line per reward: its item's title and its chance.
    engine::Ref<engine::Text> textRewardChances;
    // How soon the box's guaranteed tier must come for this player; empty for a box without one.
    engine::Ref<engine::Text> textGuarantee;

    // The setting that opens a box at the first tap, without the price question.
    static constexpr const char* kSkipConfirmSetting = "SKIP_LOOT_BOX_CONFIRM";

    // Bound to one button per pack, each with its index: checks the balance, asks (unless the
    // player turned the question off), then opens.
    void OnClickOpen(int packIndex);
    void Open(int packIndex);

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return data == nullptr || data->Id().empty(); }

    // Rewards in the box's order. Weights below 0 count as 0; when nothing has weight every
    // chance is 0 (nothing can be drawn) rather than a division by zero.
    static std::vector<LootBoxRewardChance> RewardChances(const data::LootBox& box);
    // One row per reward with an item: "Iron Sword x2" and "12.50%". The text is those rows,
    // one a line.
    struct ChanceRow {
        std::string reward;
        std::string chance;
    };
    static std::vector<ChanceRow> RewardChanceRows(const data::LootBox& box);
    static std::string RewardChancesText(const data::LootBox& box);
    // "Epic guaranteed within 23 draws" from the current player's kept count; "" without a
    // guarantee.
    static std::string GuaranteeText(const data::LootBox& box);
    // Asks the service for the player's counts toward every guarantee, then calls `onLoaded`.
    static void RefreshGuarantees(std::function<void()> onLoaded);
    // A pack index past the last pack opens pack 0.
    static int PackIndex(const data::LootBox& box, int packIndex);
    // The id of the currency that pays for `box` in the running game.
    static std::string PriceCurrencyId(const data::LootBox& box);
};

class UILootBoxList : public ui::UIDataItemList<UILootBox, const data::LootBox*> {
public:
    using ui::UIDataItemList<UILootBox, const data::LootBox*>::SetListItem;
    UILootBox* SetListItem(const data::LootBox* lootBox);
    void SetListItems(const std::vector<const data::LootBox*>& list,
                      const std::function<void(UILootBox*)>& onSetListItem = {});
};

class UILootBoxManager : public ui::UIBase {
public:
    engine::Ref<UILootBoxList> uiLootBoxList;
    void Show() override;
};

class UIIapPackage : public ui::UIDataItem<const data::IapPackage*> {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> textPrice;

    void OnClickOpen();
    // The store's answer; granting a bought package is the game instance's and the service's.
    void ResponsePurchased(bool success, const std::string& error);

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return data == nullptr || data->Id().empty(); }
};

class UIIapPackageList : public ui::UIDataItemList<UIIapPackage, const data::IapPackage*> {
public:
    using ui::UIDataItemList<UIIapPackage, const data::IapPackage*>::SetListItem;
    UIIapPackage* SetListItem(const data::IapPackage* package);
    void SetListItems(const std::vector<const data::IapPackage*>& list,
                      const std::function<void(UIIapPackage*)>& onSetListItem = {});
};

class UIIapPackageManager : public ui::UIBase {
public:
    engine::Ref<UIIapPackageList> uiIapPackageList;
    void Show() override;
};

}  // namespace vantorra::screens
