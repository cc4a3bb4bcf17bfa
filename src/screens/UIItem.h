// UIItem: the view of one owned item (hero or equipment) wherever it appears outside battle —
// texts, icon, level, attributes, prices, markers for teams and equipment, a selected amount, and
// the buttons that open the level-up, evolve, sell and equipment screens. UIItemList is a list of
// them with the selected amount per item; UIItemListFilter picks what an inventory shows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "player/PlayerItem.h"
#include "screens/ResourceViews.h"
#include "service/BaseGameService.h"
#include "ui/UIDataItemList.h"

namespace vantorra::screens {

class UIItemLevelUp;
class UIItemEvolve;
class UIItemSell;
class UIEquipmentManager;
class UIFormationManager;
class UIItem;

using ItemPtr = std::shared_ptr<const player::PlayerItem>;
using ItemList = std::vector<ItemPtr>;
using UIItemEvent = engine::Event<UIItem*>;

class UIItem : public ui::UIDataItem<ItemPtr> {
public:
    enum class DisplayStats : int32_t {
        Level = 0,
        SellPrice = 1,
        RewardExp = 2,
        SelectedAmount = 3,
        AttributeHp = 4,
        AttributePAtk,
        AttributePDef,
        AttributeMAtk,
        AttributeMDef,
        AttributeSpd,
        AttributeEva,
        AttributeAcc,
        AttributeHpRate,
        AttributePAtkRate,
        AttributePDefRate,
        AttributeMAtkRate,
        AttributeMDefRate,
        AttributeSpdRate,
        AttributeEvaRate,
        AttributeAccRate,
        AttributeCritChance,
        AttributeCritDamageRate,
        AttributeBlockChance,
        AttributeBlockDamageRate = 23,
        Hidden = 24,
    };

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Button> buttonLevelUp;
    engine::Ref<UIItemLevelUp> uiLevelUp;
    UIItemEvent eventSelectLevelUpItem;
    engine::Ref<engine::Button> buttonEvolve;
    engine::Ref<UIItemEvolve> uiEvolve;
    UIItemEvent eventSelectEvolveItem;
    engine::Ref<engine::Button> buttonSell;
    engine::Ref<UIItemSell> uiSell;
    UIItemEvent eventSelectSellItem;
    engine::Ref<engine::Button> buttonEquipmentManage;
    engine::Ref<UIEquipmentManager> uiEquipmentManager;
    UIItemEvent eventSelectEquipmentManageCharacter;
    engine::Ref<UIFormationManager> uiFormationManager;
    engine::Ref<engine::GameObject> inTeamObject;
    engine::Ref<engine::GameObject> inSelectedTeamObject;
    engine::Ref<engine::GameObject> equippedObject;
    bool notShowInTeamStatus = false;
    bool notShowEquippedStatus = false;
    DisplayStats displayStats = DisplayStats::Level;
    engine::Ref<engine::Text> textDisplayStats;
    engine::Ref<engine::Text> textAttributes;
    // "Power 139": player::ItemPower, the figure every screen compares heroes by.
    engine::Ref<engine::Text> textPower;
    // "Element: Fire" for a hero of an element, "" otherwise.
    engine::Ref<engine::Text> textElement;
    engine::Ref<UILevel> uiLevel;
    engine::Ref<UIAttributes> uiAttributes;
    engine::Ref<UICurrency> uiEvolvePrice;
    engine::Ref<UICurrency> uiSellPrice;
    engine::Ref<engine::Text> textRewardExp;
    engine::Ref<engine::Text> textSelectedAmount;
    engine::Ref<engine::GameObject> characterModelContainer;
    int characterModelLayer = 0;
    bool useFormatForInfo = false;
    bool excludeEquipmentAttributes = false;
    int selectedAmount = 0;
    int requiredAmount = 0;

    int SelectedAmount() const { return selectedAmount; }
    // At most the item's Amount; 0 without an item.
    void SetSelectedAmount(int value);
    int RequiredAmount() const { return requiredAmount; }
    void SetRequiredAmount(int value);
    bool Selected() const override { return selectedAmount > 0; }
    // True picks the whole stack.
    void SetSelected(bool value) override;
    void Select(int amount, bool invokeEvent);
    using ui::UIDataItem<ItemPtr>::Select;

    void OnClickLevelUp();
    void OnClickEvolve();
    void OnClickSell();
    void OnClickManageEquipment();

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return !data || data->DataId().empty(); }

    // The text textDisplayStats shows for this item and stat.
    // "Power N" for an item with attributes, "" otherwise.
    static std::string PowerText(const player::PlayerItem& item);
    static std::string ElementText(const player::PlayerItem& item);
    static std::string DisplayStatsText(const player::PlayerItem* item, DisplayStats stat,
                                        int selectedAmount);
    void SetupSelectedAmount();

protected:
    void Awake() override;
    void Update() override;

private:
    // What the stats line was last made from: a card polled with none of it changed keeps the
    // text instead of formatting it again every frame.
    struct ShownStats {
        ItemPtr item;  // held, so that a later record cannot reuse its address
        const engine::Text* text = nullptr;
        DisplayStats stat = DisplayStats::Hidden;
        int selectedAmount = 0;
        std::string language;
    };
    ShownStats shownStats_;
    bool statsShown_ = false;
    enum class Marker : size_t { InTeam, InSelectedTeam, Equipped };
    // What each marker was last switched to (-1: not yet).
    std::array<signed char, 3> markersShown_{-1, -1, -1};

    void ShowMarker(Marker marker, bool active);

    void SetupInfo(const player::PlayerItem& item);
    void BindButton(const engine::Ref<engine::Button>& button, const char* name,
                    void (UIItem::*handler)(), bool interactable);
};

class UIItemList : public ui::UIDataItemList<UIItem, ItemPtr> {
public:
    service::ItemAmounts selectedItemIdAmountPair;

    using ui::UIDataItemList<UIItem, ItemPtr>::SetListItem;
    void SetListItems(const ItemList& list, const std::function<void(UIItem*)>& onSetListItem = {});
    UIItem* SetListItem(const ItemPtr& item);
    std::vector<UIItem*> GetSelectedUIList(const std::string& dataId);
    ItemList GetSelectedDataList(const std::string& dataId);
    const service::ItemAmounts& GetSelectedItemIdAmountPair();
    bool ContainsItemWithDataId(const std::string& dataId);

    void MakeSelectedList(const std::string& id, UIItem* uiEntry) override;
    void ClearSelectedLists() override;
};

struct UIItemListFilterSetting {
    bool showCharacter = false;
    bool showEquipment = false;
    // Empty: any category.
    std::string category;
};

struct UIItemListFilter {
    static bool Filter(const player::PlayerItem& item, const UIItemListFilterSetting& setting);
    static bool IsCharacter(const player::PlayerItem& item);
    static bool IsEquipment(const player::PlayerItem& item);
    static bool MatchCategory(const player::PlayerItem& item, const std::string& category);
};

// The player's records as view handles, sorted by one of PlayerItemSort's orders.
ItemList SortedItems(std::vector<std::shared_ptr<player::PlayerItem>> items,
                     void (*sort)(std::vector<std::shared_ptr<player::PlayerItem>>&));

}  // namespace vantorra::screens
