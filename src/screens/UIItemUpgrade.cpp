// Level-up, evolve and sell screens.
#include "screens/UIItemUpgrade.h"

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "data/Attribute.h"
#include "data/BaseItem.h"
#include "data/GameDatabase.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerItemSort.h"
#include "screens/ScreenServices.h"

namespace vantorra::screens {

using player::PlayerItem;
using PlayerItems = std::vector<std::shared_ptr<PlayerItem>>;

using app::GameText;

namespace {
// Gives null both for a null entry and for an entry that is not an item view, so callers test the
// result instead of the argument.
UIItem* AsItemView(ui::UIDataItem<>* ui) {
    return dynamic_cast<UIItem*>(ui);
}

std::string Say(const char* key, const std::vector<std::string>& args = {}) {
    return app::CompositeFormat(app::LanguageManager::GetText(key), args);
}

// Growing and selling items is paid in the soft currency.
std::string SoftCurrencyId() {
    // Without a loaded database the id is empty, and the not-enough-currency warning is then
    // raised with an empty id.
    const data::GameDatabase* database = data::GameDatabase::Current();
    return database != nullptr ? database->softCurrency.id : std::string();
}

// A currency record that is absent counts as a balance of 0.
int Gold() {
    const auto gold = player::PlayerCurrency::SoftCurrency();
    return gold ? gold->Amount() : 0;
}

// Falls back to an empty title when there is no item or its definition can't be found, so toasts
// can be built without checks at the call site.
std::string TitleOf(const ItemPtr& item) {
    const data::BaseItem* data = item ? item->ItemData() : nullptr;
    return data != nullptr ? data->LocalTitle() : std::string();
}
}  // namespace

// Both cards get the same item here. On the level-up and evolve screens Setup later puts a preview
// in the after card, so run Setup after this or the preview is lost.
void UIItemWithMaterials::SetItem(ItemPtr value) {
    item = std::move(value);
    if (uiBeforeInfo) uiBeforeInfo->SetData(item);
    if (uiAfterInfo) uiAfterInfo->SetData(item);
}

// The base fills the screen first, then the cards and a zero price are drawn. Derived screens call
// this before their own Setup, which overwrites the after card and the price.
void UIItemWithMaterials::Show() {
    UIItemSelection::Show();
    if (uiBeforeInfo) uiBeforeInfo->SetData(item);
    if (uiAfterInfo) uiAfterInfo->SetData(item);
    ShowPrice(0);
}

// Empties the cards but keeps item, so a later Show without a new SetItem shows the same item
// again.
void UIItemWithMaterials::Hide() {
    UIItemSelection::Hide();
    if (uiBeforeInfo) uiBeforeInfo->SetData(nullptr);
    if (uiAfterInfo) uiAfterInfo->SetData(nullptr);
    ShowPrice(0);
}

void UIItemWithMaterials::ShowPrice(int amount) {
    if (uiCurrency) uiCurrency->ShowSoftPrice(amount);
}

// Goes through the updated items by id. The item being worked on is replaced through SetItem,
// which also resets both cards, and a matching entry in the available list is redrawn in place.
// Entries that have no view are skipped. The callers run Setup afterwards to rebuild the preview
// and the price.
void UIItemWithMaterials::ApplyUpdatedItems(const service::ItemResult& result) {
    for (const auto& updated : result.updateItems) {
        if (!updated) continue;
        if (item && updated->Id() == item->Id()) SetItem(updated);
        if (uiAvailableItemList) {
            if (UIItem* view = uiAvailableItemList->UIEntries.Find(updated->Id()))
                view->SetData(updated);
        }
    }
    // A redrawn view drops its pick without telling the list; the list must gather it again.
    if (uiAvailableItemList) uiAvailableItemList->isDirtySelection = true;
}

// Takes used-up items out of the available list by id. It has to run before the caller's Setup,
// which gathers the picks from that same list.
void UIItemWithMaterials::RemoveDeletedItems(const service::ItemResult& result) {
    if (!uiAvailableItemList) return;
    for (const std::string& id : result.deleteItemIds) uiAvailableItemList->RemoveListItem(id);
}

// --- level-up ---

ItemList UIItemLevelUp::GetAvailableItemList() {
    // An item that is missing, at its top level, or neither character nor equipment gets an empty
    // material list.
    if (!item || item->IsReachMaxLevel()) return {};
    const bool character = item->CharacterData() != nullptr;
    const bool equipment = item->EquipmentData() != nullptr;
    if (!character && !equipment) return {};
    PlayerItems materials;
    // Walks all owned items and leaves out the item itself, since it can't be fed to itself.
    // Materials must be of the target's kind: a character takes characters, and equipment takes
    // equipment.
    for (const auto& [id, candidate] : PlayerItem::DataMap()) {
        if (!candidate || candidate->Id() == item->Id() || !candidate->CanBeMaterial()) continue;
        const bool sameKind = character ? candidate->CharacterData() != nullptr
                                        : candidate->EquipmentData() != nullptr;
        if (sameKind) materials.push_back(candidate);
    }
    return SortedItems(std::move(materials), &player::PlayerItemSort::SortRewardExp);
}

// Entries show the experience they would give, the same value SelectedExp adds up.
void UIItemLevelUp::OnSetListItem(UIItem* ui) {
    ui->displayStats = UIItem::DisplayStats::RewardExp;
}

void UIItemLevelUp::Show() {
    UIItemWithMaterials::Show();
    Setup();
}

// The base has to record the pick first, because Setup reads the selection back to work out the
// button, price and preview.
void UIItemLevelUp::SelectItem(ui::UIDataItem<>* ui) {
    UIItemWithMaterials::SelectItem(ui);
    Setup();
}

void UIItemLevelUp::DeselectItem(ui::UIDataItem<>* ui) {
    UIItemWithMaterials::DeselectItem(ui);
    Setup();
}

// Sums picked amount times reward experience over the picks. The amount is widened to 64 bits
// before multiplying: 30 units of 100,000,000 make 3,000,000,000, which is above the int limit of
// 2,147,483,647 and would overflow in plain int arithmetic. The total is narrowed only at the end.
int UIItemLevelUp::SelectedExp() {
    int64_t exp = 0;
    for (UIItem* material : GetSelectedUIs()) {
        if (material->data) exp += int64_t{material->selectedAmount} * material->data->RewardExp();
    }
    return data::SaturateToInt(exp);
}

// The checks run in order, so an item at its top level reports that even when nothing is picked.
// An empty string means no reason was found, and OnClickLevelUp goes on only then.
std::string UIItemLevelUp::DisabledReason() {
    if (!item) return {};
    if (item->IsReachMaxLevel()) return Say(GameText::REASON_MAX_LEVEL);
    if (GetSelectedUIs().empty()) return Say(GameText::REASON_PICK_MATERIALS);
    return {};
}

// Recomputes the button, totalLevelUpPrice and the after card from the current picks. It runs on
// Show, after each pick or unpick, and after a successful level-up, and it starts from zero each
// time, so no running total can drift.
void UIItemLevelUp::Setup() {
    const bool picked = !GetSelectedUIs().empty();
    if (levelUpButton) levelUpButton->SetInteractable(item && item->CanLevelUp() && picked);
    totalLevelUpPrice = 0;
    // The price is per material unit, not per entry: picks of 3 and 2 units at 50 each cost 5 * 50
    // = 250.
    const int pricePerItem = item ? item->LevelUpPrice() : 0;
    // Priced by what is picked (and sent), which is the whole stack unless a screen picks less.
    for (UIItem* material : GetSelectedUIs())
        totalLevelUpPrice += material->selectedAmount * pricePerItem;
    ShowPrice(totalLevelUpPrice);
    // The after card is what the service will make of the picks: the same experience sum and the
    // same curves. The service's answer replaces it.
    if (uiAfterInfo && item) uiAfterInfo->SetData(picked ? item->CreateLevelUpItem(SelectedExp()) : item);
}

// Checks the reason first, then the balance against the total left by the last Setup, and only
// then calls the service. The answer can come after the screen is gone, so the callbacks hold a
// Ref and test it.
void UIItemLevelUp::OnClickLevelUp() {
    if (!item) return;
    if (const std::string reason = DisabledReason(); !reason.empty()) {
        ScreenServices::Toast(reason);
        return;
    }
    if (!player::PlayerCurrency::HaveEnoughSoftCurrency(totalLevelUpPrice)) {
        ScreenServices::WarnNotEnoughCurrency(SoftCurrencyId());
        return;
    }
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UIItemLevelUp> self(this);
    gameService->LevelUpItem(
        item->Id(), GetSelectedItemIdAmountPair(),
        [self](std::shared_ptr<service::ItemResult> result) {
            UIItemLevelUp* screen = self.Get();
            if (screen == nullptr) return;
            screen->eventLevelUpSuccess.Invoke();
            if (screen->uiSelectedItemList) screen->uiSelectedItemList->ClearListItems();
            // Must come before the toast, which reads the title and level from screen->item: this
            // call swaps in the updated item, so the new level is the one shown.
            screen->ApplyUpdatedItems(*result);
            if (screen->item)
                ScreenServices::Toast(Say(GameText::TOAST_LEVELLED,
                                          {TitleOf(screen->item), std::to_string(screen->item->Level())}));
            // The eaten materials leave before the price is worked out again, so it does not
            // keep showing what was just paid.
            screen->RemoveDeletedItems(*result);
            screen->Setup();
        },
        [self](const std::string& error) {
            ScreenServices::OnGameServiceError(error);
            if (UIItemLevelUp* screen = self.Get()) screen->eventLevelUpFail.Invoke();
        });
}

// --- evolve ---

ItemList UIItemEvolve::GetAvailableItemList() {
    // Once the item can't evolve, nothing is offered as material.
    if (!item || !item->CanEvolve()) return {};
    const auto& recipe = item->EvolveMaterials();
    PlayerItems materials;
    // Offers owned items whose data id is in the recipe, except the evolving item, which may share
    // a data id with one of its own materials.
    for (const auto& [id, candidate] : PlayerItem::DataMap()) {
        if (candidate && candidate->Id() != item->Id() && recipe.Contains(candidate->DataId()))
            materials.push_back(candidate);
    }
    return SortedItems(std::move(materials), &player::PlayerItemSort::SortLevel);
}

// The limit is lifted after the base Show and before Setup, so that automatic picks in Setup can
// take as many stacks as the recipe needs.
void UIItemEvolve::Show() {
    UIItemWithMaterials::Show();
    if (uiAvailableItemList) uiAvailableItemList->limitSelection = 0;
    Setup();
}

// Prepares the preview, the recipe slots, the optional automatic picks and the price, in that
// order. The slots must exist before anything is picked, because SelectItem only counts a material
// that has a slot. An item with no evolved form stops after the button is set.
void UIItemEvolve::Setup() {
    if (evolveButton) evolveButton->SetInteractable(item && item->CanEvolve());
    if (!item || item->EvolveItem() == nullptr) return;
    if (uiAfterInfo) uiAfterInfo->SetData(item->CreateEvolveItem());
    // Kept as a member because UpdateMaterialAmount looks up the required amounts here on each
    // later pick.
    evolveMaterials = item->EvolveMaterials();
    if (UIItemList* slots = uiSelectedItemList.Get()) {
        for (const auto& [materialId, required] : evolveMaterials) {
            // A slot per material, keyed by the material's id so a later setup reuses it.
            auto slotItem = std::make_shared<PlayerItem>();
            slotItem->SetId(materialId);
            slotItem->SetDataId(materialId);
            slotItem->SetAmount(1);
            if (UIItem* slot = slots->SetListItem(ItemPtr(slotItem))) {
                // The count restarts at zero on each setup; picks made below or by the player
                // raise it again through UpdateMaterialAmount.
                slot->selectedAmount = 0;
                slot->requiredAmount = required;
                slot->SetupSelectedAmount();
            }
        }
    }
    if (autoSelectMaterials && uiAvailableItemList) {
        // Takes whole stacks in list order until the need is met. With 5 required and stacks of 3,
        // 4 and 6, it picks 3, then 4 for a sum of 7, and stops before the 6.
        for (const auto& [materialId, required] : evolveMaterials) {
            int sum = 0;
            for (UIItem* view : GetAvailableItems()) {
                if (sum >= required) break;
                if (!view->data || view->data->DataId() != materialId) continue;
                view->Select(true);
                sum += view->data->Amount();
            }
        }
    }
    ShowPrice(item->EvolvePrice());
}

// Does not call the base handler: here the second list holds one slot per recipe material, not a
// mirror of the picks. A pick only updates the count on its slot, and a material without a slot is
// ignored.
void UIItemEvolve::SelectItem(ui::UIDataItem<>* ui) {
    UIItem* view = AsItemView(ui);
    if (view == nullptr || !view->data || !uiSelectedItemList) return;
    if (uiSelectedItemList->UIEntries.Contains(view->data->DataId()))
        UpdateMaterialAmount(view->data->DataId());
}

void UIItemEvolve::DeselectItem(ui::UIDataItem<>* ui) {
    UIItem* view = AsItemView(ui);
    if (view != nullptr && view->data) UpdateMaterialAmount(view->data->DataId());
}

// Recounts the material from the available list's current selection instead of adding or
// subtracting one pick. Two picked stacks of 1 and 2 therefore give 3, and dropping the second
// gives 1.
void UIItemEvolve::UpdateMaterialAmount(const std::string& dataId) {
    if (!uiSelectedItemList) return;
    UIItem* slot = uiSelectedItemList->UIEntries.Find(dataId);
    if (slot == nullptr) return;
    int sum = 0;
    for (UIItem* view : GetSelectedUIs(dataId)) sum += view->selectedAmount;
    // The slot shows the whole sum (3/2 for a stack of three): its own amount of 1 is no limit.
    slot->selectedAmount = sum;
    const int* required = evolveMaterials.Find(dataId);
    slot->requiredAmount = required != nullptr ? *required : 0;
    slot->SetupSelectedAmount();
}

// Tests that the item can evolve before testing the price, so the player is told about the recipe
// or level first and about money second.
void UIItemEvolve::OnClickEvolve() {
    if (!item) return;
    if (!item->CanEvolve()) {
        ScreenServices::Toast(Say(GameText::REASON_CANNOT_EVOLVE));
        return;
    }
    if (!player::PlayerCurrency::HaveEnoughSoftCurrency(item->EvolvePrice())) {
        ScreenServices::WarnNotEnoughCurrency(SoftCurrencyId());
        return;
    }
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UIItemEvolve> self(this);
    // The title is saved now because the answer replaces item; the toast names both the old and
    // the new form.
    const std::string before = TitleOf(item);
    gameService->EvolveItem(
        item->Id(), GetSelectedItemIdAmountPair(),
        [self, before](std::shared_ptr<service::ItemResult> result) {
            UIItemEvolve* screen = self.Get();
            if (screen == nullptr) return;
            screen->eventEvolveSuccess.Invoke();
            screen->ApplyUpdatedItems(*result);
            ScreenServices::Toast(Say(GameText::TOAST_EVOLVED, {before, TitleOf(screen->item)}));
            // Used materials leave the list before Setup, so automatic picking can't choose them
            // again.
            screen->RemoveDeletedItems(*result);
            screen->Setup();
        },
        [self](const std::string& error) {
            ScreenServices::OnGameServiceError(error);
            if (UIItemEvolve* screen = self.Get()) screen->eventEvolveFail.Invoke();
        });
}

// --- sell ---

ItemList UIItemSell::GetAvailableItemList() {
    // Gathers owned items that pass the screen's filter and can be sold, then sorts them by sell
    // price.
    PlayerItems items;
    for (const auto& [id, candidate] : PlayerItem::DataMap()) {
        if (candidate && UIItemListFilter::Filter(*candidate, filterSetting) &&
            candidate->CanSell())
            items.push_back(candidate);
    }
    return SortedItems(std::move(items), &player::PlayerItemSort::SortSellPrice);
}

void UIItemSell::OnSetListItem(UIItem* ui) {
    ui->displayStats = UIItem::DisplayStats::SellPrice;
}

// Stores the ids even when the list isn't filled yet; Show passes them in again once it is. Ids
// with no entry in the list are skipped.
void UIItemSell::SetSelectingItemIds(std::vector<std::string> ids) {
    selectingItemIds = std::move(ids);
    if (selectingItemIds.empty() || !uiAvailableItemList || uiAvailableItemList->UIEntries.Empty())
        return;
    for (const std::string& id : selectingItemIds) {
        if (UIItem* view = uiAvailableItemList->UIEntries.Find(id)) view->Select(true);
    }
}

void UIItemSell::Show() {
    UIItemSelection::Show();
    ShowPrice(0);
    // The parameter is taken by value, so handing the member to its own setter copies it first and
    // the later move doesn't empty it.
    SetSelectingItemIds(selectingItemIds);
}

// Unlike the item of the other screens, the wanted ids are dropped here, so the next Show starts
// without preset picks.
void UIItemSell::Hide() {
    UIItemSelection::Hide();
    ShowPrice(0);
    selectingItemIds.clear();
}

// An entry that can't be sold is set back to unselected instead of reaching the base handler. The
// total is recalculated either way.
void UIItemSell::SelectItem(ui::UIDataItem<>* ui) {
    UIItem* view = AsItemView(ui);
    if (view != nullptr && view->data && view->data->CanSell())
        UIItemSelection::SelectItem(ui);
    else if (ui != nullptr)
        ui->SetSelected(false);
    Calculate();
}

void UIItemSell::DeselectItem(ui::UIDataItem<>* ui) {
    UIItemSelection::DeselectItem(ui);
    Calculate();
}

// Rebuilds the total from the current picks: 3 units at 20 and 1 at 100 give 160.
void UIItemSell::Calculate() {
    totalSellPrice = 0;
    for (UIItem* view : GetSelectedUIs()) {
        if (view->data) totalSellPrice += view->selectedAmount * view->data->SellPrice();
    }
    ShowPrice(totalSellPrice);
}

void UIItemSell::ShowPrice(int amount) {
    if (uiCurrency) uiCurrency->ShowSoftPrice(amount);
}

// Counts units, not entries, so picked stacks of 3 and 2 give 5.
int UIItemSell::SelectedCount() {
    int count = 0;
    for (UIItem* view : GetSelectedUIs()) count += view->selectedAmount;
    return count;
}

// Money for items cannot be undone, so the player sees the total and the balance first.
void UIItemSell::OnClickSell() {
    // Refreshes the total first, so the dialog quotes the picks as they are now.
    Calculate();
    const int count = SelectedCount();
    if (count <= 0) {
        ScreenServices::Toast(Say(GameText::REASON_PICK_TO_SELL));
        return;
    }
    const int gold = Gold();
    engine::Ref<UIItemSell> self(this);
    // The dialog shows the count, the total, the balance and the balance after the sale, such as
    // 1,000 and 1,250 for a total of 250. That last sum is done in double, so it can't overflow an
    // int. The sale runs only if the screen still exists at the yes.
    ScreenServices::Confirm(
        Say(GameText::TITLE_CONFIRM_DIALOG),
        Say(GameText::CONFIRM_SELL, {app::FormatN0(count), app::FormatN0(totalSellPrice),
                                     app::FormatN0(gold),
                                     app::FormatN0(static_cast<double>(gold) + totalSellPrice)}),
        [self] {
            if (UIItemSell* screen = self.Get()) screen->Sell();
        });
}

// The picks are read again here, when the player has confirmed. The count and balance are saved
// before the call for the toast.
void UIItemSell::Sell() {
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    engine::Ref<UIItemSell> self(this);
    const int count = SelectedCount();
    const int goldBefore = Gold();
    gameService->SellItems(
        GetSelectedItemIdAmountPair(),
        [self, count, goldBefore](std::shared_ptr<service::ItemResult> result) {
            // Shown before the screen is tested, so the player hears of the sale even after
            // leaving. The amount is the change in the balance, not the estimate: 1,000 before and
            // 1,250 now reads as 250.
            ScreenServices::Toast(Say(GameText::TOAST_SOLD,
                                      {app::FormatN0(count), app::FormatN0(Gold() - goldBefore)}));
            UIItemSell* screen = self.Get();
            if (screen == nullptr) return;
            screen->eventSellSuccess.Invoke();
            if (screen->uiSelectedItemList) screen->uiSelectedItemList->ClearListItems();
            if (UIItemList* available = screen->uiAvailableItemList.Get()) {
                for (const auto& updated : result->updateItems) {
                    if (!updated) continue;
                    if (UIItem* view = available->UIEntries.Find(updated->Id()))
                        view->SetData(updated);
                }
                // Redrawn views can lose their pick, so the list must gather its selection again
                // before Calculate reads it.
                available->isDirtySelection = true;
                for (const std::string& id : result->deleteItemIds) available->RemoveListItem(id);
            }
            screen->Calculate();
        },
        [self](const std::string& error) {
            ScreenServices::OnGameServiceError(error);
            if (UIItemSell* screen = self.Get()) screen->eventSellFail.Invoke();
        });
}

}  // namespace vantorra::screens
