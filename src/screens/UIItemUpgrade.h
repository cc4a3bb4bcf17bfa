// The screens that spend owned items: level-up (feed items as experience), evolve (consume the
// recipe's materials) and sell (for soft currency). Each shows its price before the service call
// and, after it, applies the answer and refreshes its lists in place so the player can go again.
#pragma once

#include <string>
#include <vector>

#include "screens/UIItemSelection.h"

namespace vantorra::screens {

class UIItemWithMaterials : public UIItemSelection {
public:
    engine::Ref<UIItem> uiBeforeInfo;
    engine::Ref<UIItem> uiAfterInfo;
    engine::Ref<UICurrency> uiCurrency;
    ItemPtr item;

    const ItemPtr& Item() const { return item; }
    void SetItem(ItemPtr value);
    void Show() override;
    void Hide() override;

protected:
    void ShowPrice(int amount);
    // The parts of an item result both screens apply the same way.
    void ApplyUpdatedItems(const service::ItemResult& result);
    void RemoveDeletedItems(const service::ItemResult& result);
};

class UIItemLevelUp : public UIItemWithMaterials {
public:
    engine::Ref<engine::Button> levelUpButton;
    engine::Event<> eventLevelUpSuccess;
    engine::Event<> eventLevelUpFail;
    int totalLevelUpPrice = 0;

    ItemList GetAvailableItemList() override;
    void OnSetListItem(UIItem* ui) override;
    void Show() override;
    void SelectItem(ui::UIDataItem<>* ui) override;
    void DeselectItem(ui::UIDataItem<>* ui) override;
    void OnClickLevelUp();
    // The experience the picked materials give, as the service adds it up.
    int SelectedExp();
    // Why the level-up button is off ("" while it is on).
    std::string DisabledReason();

private:
    void Setup();
};

class UIItemEvolve : public UIItemWithMaterials {
public:
    bool autoSelectMaterials = false;
    engine::Ref<engine::Button> evolveButton;
    engine::Event<> eventEvolveSuccess;
    engine::Event<> eventEvolveFail;
    player::PlayerItem::MaterialMap evolveMaterials;

    ItemList GetAvailableItemList() override;
    void Show() override;
    void SelectItem(ui::UIDataItem<>* ui) override;
    void DeselectItem(ui::UIDataItem<>* ui) override;
    void OnClickEvolve();

private:
    void Setup();
    void UpdateMaterialAmount(const std::string& dataId);
};

class UIItemSell : public UIItemSelection {
public:
    engine::Ref<UICurrency> uiCurrency;
    UIItemListFilterSetting filterSetting;
    engine::Event<> eventSellSuccess;
    engine::Event<> eventSellFail;
    int totalSellPrice = 0;
    std::vector<std::string> selectingItemIds;

    // Picks these items (once the list is filled; Show applies the stored ids again).
    void SetSelectingItemIds(std::vector<std::string> ids);
    ItemList GetAvailableItemList() override;
    void OnSetListItem(UIItem* ui) override;
    void Show() override;
    void Hide() override;
    void SelectItem(ui::UIDataItem<>* ui) override;
    void DeselectItem(ui::UIDataItem<>* ui) override;
    // Asks first, with the total and the balance; the sale follows a yes.
    void OnClickSell();
    int SelectedCount();

private:
    void Sell();
    void Calculate();
    void ShowPrice(int amount);
};

}  // namespace vantorra::screens
