// Equipment screen.
#include "screens/UIEquipmentManager.h"

#include <algorithm>

#include "data/EquipmentItem.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "player/Player.h"
#include "player/PlayerItemSort.h"
#include "screens/ScreenServices.h"
#include "screens/UIFormationManager.h"
#include "screens/UIItemSelection.h"

namespace vantorra::screens {

using player::PlayerItem;

// Shows what one character wears and turns taps into equip and unequip requests. Setup builds the
// slot widgets, then fills them and the equipment list from the item records. The list's selection
// is kept in SelectedItem, which decides both the lit markers and what a slot tap means: with a
// piece picked it equips, otherwise it takes off. A successful request runs Setup again, so the
// widgets are redrawn from the records rather than edited in place. SetCharacter refreshes only
// the info panel; the slots follow at the next Setup.
void UIEquipmentManager::SetCharacter(ItemPtr value) {
    character = std::move(value);
    if (UIItem* info = uiCharacterInfo.Get()) {
        info->SetData(character && character->CharacterData() ? character : nullptr);
    }
}

void UIEquipmentManager::Show() {
    UIBase::Show();
    Setup();
}

void UIEquipmentManager::Setup() {
    if (UIItem* info = uiCharacterInfo.Get()) info->SetData(character);
    // Slots are built once and reused by later calls, which only refill them. Containers added
    // after that get no slot unless UIEquipmentSlots is emptied first.
    if (UIEquipmentSlots.Empty() && uiEquipmentSlotTemplate) {
        engine::Ref<UIEquipmentManager> self(this);
        for (const UIEquipmentSlotContainer& entry : uiEquipmentSlotContainers) {
            engine::GameObject* container = entry.uiContainer.Get();
            // The position is the key of UIEquipmentSlots, so an entry with no position, or one
            // repeating an earlier position, gets no slot.
            if (entry.equipPosition.empty() || UIEquipmentSlots.Contains(entry.equipPosition) ||
                container == nullptr)
                continue;
            engine::GameObject* copy = uiEquipmentSlotTemplate.Instantiate(container);
            LayOutInContainer(copy, container);
            UIItem* slot = copy->GetComponent<UIItem>();
            if (slot == nullptr) {
                engine::Log::Error("The equipment slot template has no UIItem on its root");
                continue;
            }
            slot->SetData(nullptr);
            slot->clickMode = ui::UIDataItemClickMode::Default;
            slot->notShowEquippedStatus = true;
            // Removing the same owner and name first keeps one handler on the slot, so a tap
            // cannot send two requests.
            slot->eventClick.Remove(this, "OnClickUIEquipmentSlot");
            // The handler holds an engine::Ref and tests it at each click instead of keeping a
            // bare pointer to the screen.
            slot->eventClick.Add(this, "OnClickUIEquipmentSlot", [self](ui::UIDataItem<>* ui) {
                if (UIEquipmentManager* screen = self.Get()) screen->OnClickUIEquipmentSlot(ui);
            });
            UIEquipmentSlots.Set(entry.equipPosition, slot);
        }
    }
    // Read from the item table, so a record given before an equip still shows what is worn now.
    const PlayerItem::EquipmentMap equipped =
        character ? character->EquippedItems() : PlayerItem::EquipmentMap{};
    for (const auto& [position, ref] : UIEquipmentSlots) {
        UIItem* slot = ref.Get();
        if (slot == nullptr) continue;
        const std::shared_ptr<PlayerItem>* worn = equipped.Find(position);
        slot->SetData(worn != nullptr ? ItemPtr(*worn) : nullptr);
        // An empty slot is made see-through, not deactivated, because a tap on it is how a picked
        // piece gets equipped there.
        slot->SetGraphicsAlpha(worn != nullptr && *worn ? 1.0f : 0.0f);
    }
    if (UIItemList* list = uiEquipmentList.Get()) {
        std::vector<std::shared_ptr<PlayerItem>> equipment;
        // The map can hold other players' items, hence the owner check. Worn pieces are not
        // filtered out, so they stay in the list.
        for (const auto& [id, item] : PlayerItem::DataMap()) {
            if (item && item->PlayerId() == player::Player::CurrentPlayerId() &&
                item->EquipmentData())
                equipment.push_back(item);
        }
        list->selectable = true;
        list->multipleSelection = false;
        BindSelection(*list, this);
        list->SetListItems(SortedItems(std::move(equipment), &player::PlayerItemSort::SortLevel));
    }
}

namespace {
// Both a null item and an item without a definition give an empty title, so callers need no checks
// of their own.
std::string TitleOf(const PlayerItem* item) {
    const data::BaseItem* data = item != nullptr ? item->ItemData() : nullptr;
    return data != nullptr ? data->LocalTitle() : std::string();
}
}  // namespace

bool UIEquipmentManager::Fits(const PlayerItem& piece, const std::string& position) {
    const data::EquipmentItem* equipment = piece.EquipmentData();
    if (equipment == nullptr) return false;
    const auto& positions = equipment->equippablePositions;
    // The match is on the exact string: a piece listing "A" and "B" fits a slot named "B" but not
    // one named "b".
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

std::vector<std::string> UIEquipmentManager::LitPositions() const {
    std::vector<std::string> lit;
    for (const UIEquipmentSlotContainer& entry : uiEquipmentSlotContainers) {
        // Reads the markers themselves instead of working out the fit again, so a position without
        // a marker is never reported, even if the picked piece fits it.
        if (const engine::GameObject* marker = entry.fitMarker.Get(); marker && marker->ActiveSelf())
            lit.push_back(entry.equipPosition);
    }
    return lit;
}

void UIEquipmentManager::LightFittingSlots() {
    const UIItem* picked = SelectedItem.Get();
    for (const UIEquipmentSlotContainer& entry : uiEquipmentSlotContainers) {
        engine::GameObject* marker = entry.fitMarker.Get();
        if (marker == nullptr) continue;
        // With nothing picked, the condition is false for each entry, so this same loop also puts
        // the markers out.
        marker->SetActive(picked != nullptr && picked->data && Fits(*picked->data, entry.equipPosition));
    }
}

void UIEquipmentManager::SelectItem(ui::UIDataItem<>* ui) {
    // A widget that is not a UIItem casts to null, which counts as nothing picked and darkens the
    // markers.
    SelectedItem = dynamic_cast<UIItem*>(ui);
    LightFittingSlots();
}
void UIEquipmentManager::DeselectItem(ui::UIDataItem<>*) {
    SelectedItem = nullptr;
    LightFittingSlots();
}

void UIEquipmentManager::ClearSelectedItem() {
    // The widget is deselected while SelectedItem still leads to it; after the next line there
    // would be no way to reach it.
    if (UIItem* picked = SelectedItem.Get()) picked->Deselect(true);
    SelectedItem = nullptr;
    LightFittingSlots();
}

void UIEquipmentManager::OnClickUIEquipmentSlot(ui::UIDataItem<>* ui) {
    std::string position;
    bool isSlot = false;
    for (const auto& [key, ref] : UIEquipmentSlots) {
        // The click passes only the widget, so its position is found by comparing pointers with
        // the slots Setup stored.
        if (ref.Get() == ui) {
            position = key;
            isSlot = true;
        }
    }
    if (!isSlot) return;
    // Builds the callback for either request. The title is captured by value because the answer
    // may arrive after this method has returned, and the screen is looked up again then: the toast
    // appears even if the screen is gone, but Setup runs only if it is still there.
    auto success = [self = engine::Ref<UIEquipmentManager>(this)](const char* key,
                                                                  const std::string& title) {
        return [self, key, title](std::shared_ptr<service::ItemResult>) {
            ScreenServices::Toast(
                app::CompositeFormat(app::LanguageManager::GetText(key), {title}));
            if (UIEquipmentManager* screen = self.Get()) screen->Setup();
        };
    };
    auto onError = [](const std::string& error) { ScreenServices::OnGameServiceError(error); };
    if (UIItem* picked = SelectedItem.Get()) {
        // The id and title are copied out of the picked widget before the request, since a
        // successful answer rebuilds the list and the selection is cleared below.
        const std::string equipmentId = picked->data ? picked->data->Id() : std::string();
        const std::string title = TitleOf(picked->data.get());
        // A piece on a slot it does not fit: the lit slots are the answer, not a raw error.
        if (picked->data && picked->data->EquipmentData() != nullptr &&
            !Fits(*picked->data, position)) {
            ScreenServices::Toast(app::CompositeFormat(
                app::LanguageManager::GetText(app::GameText::HINT_DOES_NOT_FIT), {title}));
            // Returns before ClearSelectedItem, so the piece stays picked, its fitting slots stay
            // lit and the player can tap another one.
            return;
        }
        if (service::BaseGameService* gameService = ScreenServices::GameService())
            gameService->EquipItem(character ? character->Id() : std::string(), equipmentId,
                                   position, success(app::GameText::TOAST_EQUIPPED, title),
                                   onError);
        // Clears the pick without waiting for the answer, so a request the service refuses, or one
        // with no service running, also leaves nothing picked.
        ClearSelectedItem();
        return;
    }
    auto* slot = dynamic_cast<UIItem*>(ui);
    // Nothing is picked here, so an empty slot has nothing to take off; the check also guards
    // slot->data, which is dereferenced below.
    if (slot == nullptr || slot->IsEmpty()) return;
    if (service::BaseGameService* gameService = ScreenServices::GameService())
        gameService->UnEquipItem(slot->data->Id(),
                                 success(app::GameText::TOAST_UNEQUIPPED, TitleOf(slot->data.get())),
                                 onError);
}

void UIEquipmentManager::Hide() {
    UIBase::Hide();
    // Only the info panel and the list are emptied. The slot widgets stay in UIEquipmentSlots, and
    // the next Show refills them through Setup.
    if (UIItem* info = uiCharacterInfo.Get()) info->SetData(nullptr);
    if (UIItemList* list = uiEquipmentList.Get()) list->ClearListItems();
}

}  // namespace vantorra::screens
