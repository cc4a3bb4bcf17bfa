// The owned-item view, its list and the inventory filter.
#include "screens/UIItem.h"

#include "data/BaseItem.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "player/ItemPower.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItemSort.h"
#include "screens/ScreenDrawing.h"
#include "screens/UIEquipmentManager.h"
#include "screens/UIFormationManager.h"
#include "screens/UIItemUpgrade.h"
#include "ui/Theme.h"
#include "ui/TransformHelpers.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens {

using app::LanguageManager;
using player::PlayerItem;

// Draws one owned item on a card, and gathers, filters and sorts such cards for lists. UpdateData
// rewrites texts, prices, model and buttons when the item is set, while Update polls what can
// change without that: the stats line and the team and equipment markers. UIItemList makes a card
// per item and keeps the selected amounts by item id beside the base class's selection lists. A
// card counts as selected while its selectedAmount is above zero, so the amount setters are also
// the selection setters.
void UIItem::Awake() {
    ui::UIDataItem<ItemPtr>::Awake();
    // The array is reset to -1 before the three calls because -1 equals neither 0 nor 1: each call
    // then reaches its object and switches it off, whatever state the template left it in.
    markersShown_.fill(-1);
    ShowMarker(Marker::InTeam, false);
    ShowMarker(Marker::InSelectedTeam, false);
    ShowMarker(Marker::Equipped, false);
}

// Only a change reaches the marker: a card polls its markers every frame, and reading thousands
// of marker objects that are already right was most of an unchanged frame of a large inventory.
// The card alone switches its markers, so what it last set is what they show.
void UIItem::ShowMarker(Marker marker, bool active) {
    signed char& shown = markersShown_[static_cast<size_t>(marker)];
    if (shown == static_cast<signed char>(active)) return;
    const engine::Ref<engine::GameObject>& object =
        marker == Marker::InTeam           ? inTeamObject
        : marker == Marker::InSelectedTeam ? inSelectedTeamObject
                                           : equippedObject;
    SetActive(object, active);
    shown = static_cast<signed char>(active);
}

void UIItem::SetSelectedAmount(int value) {
    const int most = data ? data->Amount() : 0;
    // Keeps the amount between 0 and the stack size: with 5 owned, 8 becomes 5 and -2 becomes 0.
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    selectedAmount = std::clamp(value, 0, std::max(most, 0));
    SetupSelectedAmount();
}

// The required amount is not limited by what the player owns; it is the figure after the slash in
// the text.
void UIItem::SetRequiredAmount(int value) {
    requiredAmount = value;
    SetupSelectedAmount();
}

void UIItem::SetSelected(bool value) {
    // Deselecting, or selecting a card without an item, sets 0, which Selected() reports as not
    // selected.
    SetSelectedAmount(value && data ? data->Amount() : 0);
}

void UIItem::Select(int amount, bool invokeEvent) {
    // The amount is limited before the event goes out, so listeners read the final selectedAmount
    // from the card rather than the value passed in.
    SetSelectedAmount(amount);
    if (invokeEvent) eventSelect.Invoke(this);
}

void UIItem::SetupSelectedAmount() {
    if (!textSelectedAmount) return;
    // With selected and required amounts of 0 and 0 the text is blank, 3 and 0 give "3", 3 and 5
    // give "3/5", and 0 and 5 give "0/5", so an unmet requirement stays visible.
    if (selectedAmount == 0 && requiredAmount == 0)
        textSelectedAmount->SetText("");
    else if (requiredAmount == 0)
        textSelectedAmount->SetText(N0(selectedAmount));
    else
        textSelectedAmount->SetText(N0(selectedAmount) + "/" + N0(requiredAmount));
}

void UIItem::BindButton(const engine::Ref<engine::Button>& button, const char* name,
                        void (UIItem::*handler)(), bool interactable) {
    if (!button) return;
    engine::Ref<UIItem> self(this);
    // UpdateData runs again for each new item, so the earlier handler of the same name is taken
    // off first; otherwise one tap would run the action several times.
    button->OnClick().Remove(this, name);
    button->OnClick().Add(this, name, [self, handler] {
        if (UIItem* view = self.Get()) (view->*handler)();
    });
    button->SetInteractable(interactable);
}

void UIItem::UpdateData() {
    if (data)
        SetupInfo(*data);
    else
        SetupInfo(PlayerItem{});
    SetupSelectedAmount();
    // IsEmpty covers a null item too, so the checks below can use data once present is true; the
    // && stops them from touching a null pointer.
    const bool present = !IsEmpty();
    BindButton(buttonLevelUp, "OnClickLevelUp", &UIItem::OnClickLevelUp,
               present && data->CanLevelUp());
    BindButton(buttonEvolve, "OnClickEvolve", &UIItem::OnClickEvolve, present && data->CanEvolve());
    BindButton(buttonSell, "OnClickSell", &UIItem::OnClickSell, present && data->CanSell());
    BindButton(buttonEquipmentManage, "OnClickManageEquipment", &UIItem::OnClickManageEquipment,
               present && data->CharacterData() != nullptr);
}

void UIItem::SetupInfo(const PlayerItem& item) {
    // Each text is made only for a field the card has: a grid card shows a title and a picture,
    // and thousands of them open at once.
    const data::BaseItem* definition = item.ItemData();
    if (textTitle) SetText(textTitle, definition ? definition->LocalTitle() : "");
    if (textDescription) SetText(textDescription, definition ? definition->LocalDescription() : "");
    DrawItemPicture(imageIcon.Get(), item);
    // The attributes are worked out just when one of their two users is on the card. The result
    // may be empty, so both users test it before reading.
    const auto attributes = textAttributes || uiAttributes
                                ? item.Attributes()
                                : std::optional<data::CalculationAttributes>{};
    if (textAttributes)
        SetText(textAttributes,
                attributes ? attributes->GetDescription(item.EquipmentBonus()) : "");
    if (textPower) SetText(textPower, PowerText(item));
    if (textElement) SetText(textElement, ElementText(item));
    const bool isActor = item.ActorItemData() != nullptr;
    if (UIAttributes* table = uiAttributes.Get()) {
        if (isActor) {
            table->Show();
            // Starts from the equipment bonus and adds the item's own attributes: 100 of its own
            // and a bonus of 20 show as 120, or as 100 with excludeEquipmentAttributes set.
            data::CalculationAttributes shown = item.EquipmentBonus();
            if (attributes) shown = excludeEquipmentAttributes ? *attributes : *attributes + shown;
            table->SetData(shown);
        } else {
            table->Hide();
        }
    }
    if (UILevel* level = uiLevel.Get()) {
        // The state is compared first so that a level view already in the right state is not
        // switched again.
        if (level->Owner()->ActiveSelf() != isActor) level->Owner()->SetActive(isActor);
        level->SetLevel(item);
    }
    // Both prices depend on the tier, so an item without one shows 0 and its price methods are not
    // called.
    const bool tiered = item.Tier() != nullptr;
    if (uiEvolvePrice) uiEvolvePrice->ShowSoftPrice(tiered ? item.EvolvePrice() : 0);
    if (uiSellPrice) uiSellPrice->ShowSoftPrice(tiered ? item.SellPrice() : 0);
    if (textRewardExp)
        SetText(textRewardExp, useFormatForInfo
                                   ? LanguageManager::FormatInfo("TEXT_TITLE_REWARD_EXP",
                                                                 item.RewardExp(), false)
                                   : N0(item.RewardExp()));
    if (engine::GameObject* container = characterModelContainer.Get()) {
        // The old model is removed first, so redrawing the card does not stack a second one, and
        // an item without a model leaves the container empty.
        ui::TransformHelpers::RemoveAllChildren(container);
        const data::CharacterItem* character = item.CharacterData();
        if (character != nullptr && !character->model.Empty())
            ShowCharacterModel(container, item, "Model");
    }
}

std::string UIItem::PowerText(const PlayerItem& item) {
    // An item without a data id skips the calculation. A result of zero or less gives a blank text
    // instead of a title followed by 0.
    const int power = item.DataId().empty() ? 0 : player::ItemPower(item);
    if (power <= 0) return "";
    return LanguageManager::GetText(app::GameText::TITLE_POWER) + " " + N0(power);
}

std::string UIItem::ElementText(const PlayerItem& item) {
    const data::CharacterItem* hero = item.CharacterData();
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (hero == nullptr || hero->element.empty() || database == nullptr) return "";
    std::string format = LanguageManager::GetText(app::GameText::TITLE_ELEMENT);
    // Stands in when the language has no text for this key, so the element's title is still shown
    // with a label.
    if (format.empty()) format = "Element: {0}";
    return app::CompositeFormat(format, {database->elements.Title(hero->element)});
}

// Blanks the card's fields and both amounts but leaves data as it is. The amounts are written
// directly so that the text is rebuilt once, after both are zero.
void UIItem::Clear() {
    SetupInfo(PlayerItem{});
    selectedAmount = 0;
    requiredAmount = 0;
    SetupSelectedAmount();
}

std::string UIItem::DisplayStatsText(const PlayerItem* item, DisplayStats stat,
                                     int selectedAmount) {
    if (item == nullptr || item->DataId().empty()) return "";
    switch (stat) {
        case DisplayStats::Level:
            return LanguageManager::FormatInfo("TEXT_TITLE_LEVEL", item->Level(), false);
        case DisplayStats::SellPrice:
            return N0(item->SellPrice());
        case DisplayStats::RewardExp:
            return N0(item->RewardExp());
        case DisplayStats::SelectedAmount:
            return N0(selectedAmount);
        case DisplayStats::Hidden:
            return "";
        default:
            break;
    }
    // The attribute stats follow each other in the enum, so subtracting the first gives the row:
    // AttributeHp is 4 and gives 0, AttributePAtk is 5 and gives 1, AttributeBlockDamageRate is 23
    // and gives 19. AttributeRows has to keep the enum's order, or a card would show another
    // attribute's value.
    const int row = static_cast<int>(stat) - static_cast<int>(DisplayStats::AttributeHp);
    if (row < 0 || row >= static_cast<int>(AttributeRows().size())) return "";
    const auto attributes = item->Attributes();
    if (!attributes) return "";
    const AttributeRow& entry = AttributeRows()[static_cast<size_t>(row)];
    return LanguageManager::FormatInfo(entry.key, (*attributes).*entry.field, false);
}

void UIItem::Update() {
    ui::UIDataItem<ItemPtr>::Update();
    const std::string& language = LanguageManager::CurrentLanguageKey();
    // The line is made again when one of its inputs differs from the last one used. The item is
    // compared by pointer, so a replaced record counts as a change. statsShown_ forces the first
    // pass, when the stored defaults might happen to match.
    if (!statsShown_ || shownStats_.item != data ||
        shownStats_.text != textDisplayStats.Get() || shownStats_.stat != displayStats ||
        shownStats_.selectedAmount != selectedAmount || shownStats_.language != language) {
        SetText(textDisplayStats, DisplayStatsText(data.get(), displayStats, selectedAmount));
        shownStats_ = {data, textDisplayStats.Get(), displayStats, selectedAmount, language};
        statsShown_ = true;
    }
    // Returning here lets the rest of the method use data without a null check.
    if (IsEmpty()) {
        ShowMarker(Marker::InTeam, false);
        ShowMarker(Marker::InSelectedTeam, false);
        ShowMarker(Marker::Equipped, false);
        return;
    }
    if (notShowInTeamStatus) {
        ShowMarker(Marker::InTeam, false);
        ShowMarker(Marker::InSelectedTeam, false);
    } else {
        // One pass over the formation slots, with nothing copied: every card asks every frame.
        std::string selectedName;
        if (UIFormationManager* manager = uiFormationManager.Get())
            selectedName = manager->SelectedFormationName();
        bool inTeam = false;
        bool inSelected = false;
        // Items that are not characters skip the pass, and so do those without an id, which could
        // otherwise match formation slots whose item id is empty.
        if (data->CharacterData() != nullptr && !data->Id().empty()) {
            for (const auto& [id, slot] : player::PlayerFormation::DataMap()) {
                if (slot->PlayerId() != data->PlayerId() || slot->ItemId() != data->Id()) continue;
                inTeam = true;
                if (!selectedName.empty() && slot->DataId() == selectedName) {
                    inSelected = true;
                    // Nothing later in the map can change the result once the selected formation
                    // is found. A mere match in another team has to keep looking, since the
                    // selected one may still follow.
                    break;
                }
            }
        }
        // At most one of the two markers is on. A hero placed in A and B while B is selected shows
        // InSelectedTeam alone; with C selected it shows InTeam.
        ShowMarker(Marker::InSelectedTeam, inSelected);
        ShowMarker(Marker::InTeam, !inSelected && inTeam);
    }
    ShowMarker(Marker::Equipped, !notShowEquippedStatus && data->EquippedByItem() != nullptr);
}

// The target screen gets the item before the event is raised, so a listener that opens the screen
// finds it filled. Without a linked screen the tap does nothing and no event is sent; the other
// three click handlers work the same way.
void UIItem::OnClickLevelUp() {
    if (UIItemLevelUp* screen = uiLevelUp.Get()) {
        screen->SetItem(data);
        eventSelectLevelUpItem.Invoke(this);
    }
}

void UIItem::OnClickEvolve() {
    if (UIItemEvolve* screen = uiEvolve.Get()) {
        screen->SetItem(data);
        eventSelectEvolveItem.Invoke(this);
    }
}

void UIItem::OnClickSell() {
    if (UIItemSell* screen = uiSell.Get()) {
        // The sell screen takes a list of ids, so a sale started from one card is a list with one
        // entry.
        screen->SetSelectingItemIds({data ? data->Id() : std::string()});
        eventSelectSellItem.Invoke(this);
    }
}

void UIItem::OnClickManageEquipment() {
    if (UIEquipmentManager* screen = uiEquipmentManager.Get()) {
        screen->SetCharacter(data);
        eventSelectEquipmentManageCharacter.Invoke(this);
    }
}

void UIItemList::SetListItems(const ItemList& list,
                              const std::function<void(UIItem*)>& onSetListItem) {
    // The list is emptied first, so calling this again replaces the cards. The callback runs after
    // the card has its item, and is not called for items that produced no card.
    ClearListItems();
    for (const ItemPtr& item : list) {
        UIItem* view = SetListItem(item);
        if (view != nullptr && onSetListItem) onSetListItem(view);
    }
}

UIItem* UIItemList::SetListItem(const ItemPtr& item) {
    // Cards are keyed by item id, so a null item or one without an id gets no card, and callers
    // must expect null.
    if (!item || item->Id().empty()) return nullptr;
    UIItem* view = SetListItem(item->Id());
    if (view != nullptr) view->SetData(item);
    return view;
}

std::vector<UIItem*> UIItemList::GetSelectedUIList(const std::string& dataId) {
    std::vector<UIItem*> found;
    for (const auto& ref : ui::UIDataItemList<UIItem, ItemPtr>::GetSelectedUIList()) {
        UIItem* view = ref.Get();
        // Narrows the base class's selection to one kind of item. Entries whose definition cannot
        // be found are left out even if their data id matches.
        if (view != nullptr && view->data && view->data->ItemData() != nullptr &&
            view->data->DataId() == dataId)
            found.push_back(view);
    }
    return found;
}

ItemList UIItemList::GetSelectedDataList(const std::string& dataId) {
    ItemList found;
    for (const ItemPtr& item : ui::UIDataItemList<UIItem, ItemPtr>::GetSelectedDataList()) {
        if (item && item->ItemData() != nullptr && item->DataId() == dataId) found.push_back(item);
    }
    return found;
}

const service::ItemAmounts& UIItemList::GetSelectedItemIdAmountPair() {
    // Rebuilds the selection first, so the amounts match the cards as they are now. The reference
    // is to the list's own member and its content changes with the next rebuild; copy it to keep
    // it.
    MakeSelectedLists();
    return selectedItemIdAmountPair;
}

bool UIItemList::ContainsItemWithDataId(const std::string& dataId) {
    for (const ItemPtr& item : ui::UIDataItemList<UIItem, ItemPtr>::GetSelectedDataList()) {
        if (item && item->DataId() == dataId) return true;
    }
    return false;
}

void UIItemList::MakeSelectedList(const std::string& id, UIItem* uiEntry) {
    ui::UIDataItemList<UIItem, ItemPtr>::MakeSelectedList(id, uiEntry);
    // Stores the card's amount under the item id next to the base class's entry: a stack of 5 with
    // 3 picked is stored as 3. The card must not be null.
    selectedItemIdAmountPair.Set(id, uiEntry->selectedAmount);
}

void UIItemList::ClearSelectedLists() {
    ui::UIDataItemList<UIItem, ItemPtr>::ClearSelectedLists();
    // Emptied together with the base lists; otherwise the amount of an item no longer selected
    // would stay in the map.
    selectedItemIdAmountPair = {};
}

bool UIItemListFilter::IsCharacter(const PlayerItem& item) {
    return item.CharacterData() != nullptr;
}
bool UIItemListFilter::IsEquipment(const PlayerItem& item) {
    return item.EquipmentData() != nullptr;
}

bool UIItemListFilter::MatchCategory(const PlayerItem& item, const std::string& category) {
    // An item without a definition matches no category, not even an empty one.
    return item.ItemData() != nullptr && item.ItemData()->category == category;
}

bool UIItemListFilter::Filter(const PlayerItem& item, const UIItemListFilterSetting& setting) {
    // Both flags have to equal what the item is, so a hero that is not equipment passes with
    // showCharacter on and showEquipment off, and fails if either flag differs. The category is
    // looked at after that.
    if (IsCharacter(item) != setting.showCharacter || IsEquipment(item) != setting.showEquipment)
        return false;
    return setting.category.empty() || MatchCategory(item, setting.category);
}

ItemList SortedItems(std::vector<std::shared_ptr<PlayerItem>> items,
                     void (*sort)(std::vector<std::shared_ptr<PlayerItem>>&)) {
    // The vector is taken by value, so sorting does not reorder a caller's copy, and a null sort
    // keeps the given order. The returned handles share the same records but allow no changes
    // through them.
    if (sort != nullptr) sort(items);
    return {items.begin(), items.end()};
}

}  // namespace vantorra::screens
