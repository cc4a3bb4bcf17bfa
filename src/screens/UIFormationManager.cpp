// Formation screen, its panels, toggles and the flat line-up display.
#include "screens/UIFormationManager.h"

#include "data/Currency.h"
#include "data/GameDatabase.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItemSort.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"
#include "screens/UIItemSelection.h"
#include "screens/UIStage.h"
#include "ui/Theme.h"
#include "ui/TransformHelpers.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens {

using player::PlayerFormation;
using player::PlayerItem;

// Builds a panel and a toggle for each usable formation in the game database, fills the panels'
// slots from the player's formation records, and turns taps into service calls. Setup creates the
// pairs once and refills the character list; a toggle switched on leads to SelectFormation, which
// shows its panel and records it in SelectedFormation. A pick in the list is kept in SelectedItem
// until a slot tap uses it, and the slots are redrawn when the service answers. Formation names
// are the key shared by toggles, panels and records, so a panel needs its name before its data.
void LayOutInContainer(engine::GameObject* copy, engine::GameObject* container) {
    copy->SetParent(container, false);
    copy->SetLocalScale(engine::Vector3::One());
    copy->SetActive(true);
    auto* rect = engine::RectOf(copy);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// --- toggle ---

engine::Toggle* UIFormationToggle::GetToggle() {
    // The found toggle is cached, so the child search runs again only while the reference is
    // empty. Callers have to accept null when the object has no toggle.
    if (!toggle_) toggle_ = Owner()->GetComponentInChildren<engine::Toggle>(true);
    return toggle_.Get();
}

bool UIFormationToggle::IsOn() {
    engine::Toggle* toggle = GetToggle();
    return toggle != nullptr && toggle->IsOn();
}

void UIFormationToggle::SetIsOn(bool on) {
    if (engine::Toggle* toggle = GetToggle()) toggle->SetIsOn(on);
}

// Title and icon are set again on each update, so they follow whatever the formation currently
// returns. The pointer is not owned: it is null until Setup assigns it, and the formation has to
// outlive this toggle.
void UIFormationToggle::Update() {
    if (formation == nullptr) return;
    SetText(textTitle, formation->LocalTitle());
    DrawIcon(imageIcon.Get(), &formation->icon);
}

// --- panel ---

void UIFormation::SetGuide(bool active) {
    SetActive(guideObject, active);
}

// Remembers the screen first, because OnClickUITeamMember needs it to find the picked character,
// then continues in the overload that builds and fills the slots.
void UIFormation::SetFormationData(UIFormationManager* owner) {
    manager = owner;
    if (owner != nullptr) SetFormationData(owner->uiFormationSlotTemplate);
}

void UIFormation::SetFormationData(const engine::Prefab& templateOfSlot) {
    slotTemplate = templateOfSlot;
    // Slots are built while the list is empty and a template is set. Later calls skip this part
    // and just refill, which is how the service reply can redraw the panel through the same
    // method.
    if (UIFormationSlots.empty() && slotTemplate) {
        engine::Ref<UIFormation> self(this);
        for (const auto& containerRef : uiContainers) {
            engine::GameObject* container = containerRef.Get();
            // A placeholder keeps every later slot's index equal to its position.
            if (container == nullptr) {
                UIFormationSlots.emplace_back(nullptr);
                continue;
            }
            engine::GameObject* copy = slotTemplate.Instantiate(container);
            LayOutInContainer(copy, container);
            UIItem* slot = copy->GetComponent<UIItem>();
            if (slot == nullptr) {
                engine::Log::Error("The formation slot template has no UIItem on its root");
                // A copy without a UIItem also gets a placeholder: with three containers and a bad
                // second one, the third slot still sits at index 2, the position used in records
                // and service calls.
                UIFormationSlots.emplace_back(nullptr);
                continue;
            }
            slot->SetData(nullptr);
            slot->clickMode = ui::UIDataItemClickMode::Default;
            // Whoever stands in a slot is in a team anyway, so UIItem::Update is told to keep both
            // team markers off here.
            slot->notShowInTeamStatus = true;
            slot->eventClick.Remove(this, "OnClickUITeamMember");
            // The handler holds a reference it checks on each tap rather than a bare this, so a
            // tap that arrives after the panel is gone does nothing.
            slot->eventClick.Add(this, "OnClickUITeamMember", [self](ui::UIDataItem<>* ui) {
                if (UIFormation* panel = self.Get()) panel->OnClickUITeamMember(ui);
            });
            UIFormationSlots.emplace_back(slot);
        }
    }
    for (size_t i = 0; i < UIFormationSlots.size(); ++i) {
        UIItem* slot = UIFormationSlots[i].Get();
        if (slot == nullptr) continue;
        std::shared_ptr<PlayerFormation> record;
        std::shared_ptr<PlayerItem> item;
        // The slot index doubles as the position in the record lookup. A missing record, a record
        // with an empty item id and an id that is not in the item map all leave item null, so the
        // slot is drawn as empty.
        if (PlayerFormation::TryGetData(formationName, static_cast<int>(i), record) && record &&
            !record->ItemId().empty())
            item = PlayerItem::DataMap().Find(record->ItemId());
        slot->SetData(item);
        // An empty slot is invisible but still takes taps.
        slot->SetGraphicsAlpha(item ? 1.0f : 0.0f);
    }
}

// Handles a tap on a slot: with a character picked it asks the service to place it there, with
// none picked it asks to empty the slot. The slots themselves change when the reply arrives, not
// here.
void UIFormation::OnClickUITeamMember(ui::UIDataItem<>* ui) {
    int position = -1;
    for (size_t i = 0; i < UIFormationSlots.size(); ++i) {
        // The position is the index of the tapped view, so a tap on the third slot gives 2. A null
        // or foreign view leaves -1, and the method then returns before any request.
        if (ui != nullptr && UIFormationSlots[i].Get() == ui) position = static_cast<int>(i);
    }
    UIFormationManager* owner = manager.Get();
    if (owner == nullptr || position < 0) return;
    std::string characterId;
    // An empty characterId is the request to take the character out. It stays empty when nothing
    // is picked and the tapped slot is occupied.
    if (UIItem* picked = owner->SelectedItem.Get()) {
        characterId = picked->data ? picked->data->Id() : std::string();
    } else {
        auto* slot = dynamic_cast<UIItem*>(ui);
        if (slot == nullptr || slot->IsEmpty()) return;  // nothing picked, nothing to take out
    }
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService != nullptr) {
        engine::Ref<UIFormation> self(this);
        gameService->SetFormation(
            characterId, formationName, position,
            [self](std::shared_ptr<service::FormationListResult>) {
                // Passing the panel's own template back in reuses the existing slots and rereads
                // each record, so a character that moved disappears from its old position as well
                // as showing in the new one.
                if (UIFormation* panel = self.Get()) panel->SetFormationData(panel->slotTemplate);
            },
            [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
    }
    // The pick is dropped as soon as the request is sent, without waiting for the reply, so the
    // next slot tap does not place the same character again.
    if (owner->SelectedItem) owner->ClearSelectedItem();
}

// --- flat line-up ---

void UIFormationDisplay::SetFormationCharacters() {
    const auto current = player::Player::CurrentPlayer();
    const std::string formation = current ? current->SelectedFormation() : std::string();
    for (size_t i = 0; i < containers.size(); ++i) {
        engine::GameObject* container = containers[i].Get();
        if (container == nullptr) continue;
        // Each container is emptied before its record is looked up, so a position that has lost
        // its character ends up blank instead of keeping the old picture. Without a current player
        // the formation name is empty.
        ui::TransformHelpers::RemoveAllChildren(container);
        std::shared_ptr<PlayerFormation> record;
        if (!PlayerFormation::TryGetData(formation, static_cast<int>(i), record) || !record)
            continue;
        const auto item = PlayerItem::DataMap().Find(record->ItemId());
        if (item) ShowCharacterModel(container, *item, "Character");
    }
}

// --- screen ---

void UIFormationManager::UIFormationToggleData::Select() {
    if (UIFormationToggle* toggle = toggler.Get()) toggle->SetIsOn(true);
}

std::string UIFormationManager::SelectedFormationName() const {
    const UIFormation* panel = SelectedFormation.uiFormation.Get();
    return panel != nullptr ? panel->formationName : std::string();
}

void UIFormationManager::Show() {
    UIBase::Show();
    Setup();
}

void UIFormationManager::Setup() {
    const data::GameDatabase* db = data::GameDatabase::Current();
    // Panels and toggles are made on the first Show that finds a database. If none is loaded the
    // map stays empty and the next Show tries again; once it is filled, later calls go straight to
    // the character list.
    if (UIFormationToggles.Empty() && db != nullptr) {
        std::string firstId;
        engine::Ref<UIFormationManager> self(this);
        for (const auto& [id, formation] : db->Formations()) {
            if (id.empty() || UIFormationToggles.Contains(id) || !uiFormationTemplate ||
                !uiFormationTogglerTemplate)
                continue;
            engine::GameObject* panelParent =
                formationContainer ? formationContainer.Get() : Owner();
            engine::GameObject* panelObject = uiFormationTemplate.Instantiate(panelParent);
            LayOutInContainer(panelObject, panelParent);
            engine::GameObject* toggleParent = togglerContainer ? togglerContainer.Get() : Owner();
            // One formation is always on: tapping the one that is on keeps it on.
            auto* group = toggleParent->GetComponent<engine::ToggleGroup>();
            if (group == nullptr) group = toggleParent->AddComponent<engine::ToggleGroup>();
            engine::GameObject* toggleObject = uiFormationTogglerTemplate.Instantiate(toggleParent);
            toggleObject->SetLocalPosition(engine::Vector3::Zero());
            toggleObject->SetLocalScale(engine::Vector3::One());
            auto* panel = panelObject->GetComponent<UIFormation>();
            auto* toggler = toggleObject->GetComponent<UIFormationToggle>();
            if (panel == nullptr || toggler == nullptr) {
                engine::Log::Error(
                    "The formation templates need a UIFormation and a UIFormationToggle on their "
                    "roots");
                continue;
            }
            panelObject->SetName(id);
            toggleObject->SetName(id);
            // UIFormationToggle::Update draws nothing until this is set.
            toggler->formation = formation;
            if (engine::Toggle* toggle = toggler->GetToggle()) {
                toggle->SetGroup(group);
                toggle->OnValueChanged().Remove(this, "SelectFormation");
                toggle->OnValueChanged().Add(this, "SelectFormation", [self, id = id](bool on) {
                    // Switching a toggle off also raises this event, for instance when
                    // SelectFormation turns the others off. Acting on the on state alone keeps
                    // that from selecting a formation again.
                    if (UIFormationManager* screen = self.Get(); screen != nullptr && on)
                        screen->SelectFormation(id);
                });
            }
            // The name has to be set before SetFormationData, which looks up the slot records by
            // it.
            panel->formationName = id;
            panel->SetFormationData(this);
            panel->HideGuideObject();  // until a hero is picked
            UIFormationToggles.Set(id, UIFormationToggleData{toggler, panel});
            if (firstId.empty()) firstId = id;
        }
        // The pairs are already in the map here, which SelectFormation requires, since it ignores
        // unknown names. The player's saved formation wins if it has a pair: with pairs A and B
        // and a saved B, B is chosen; with a saved C, or no player, it is A.
        if (!firstId.empty()) {
            const auto current = player::Player::CurrentPlayer();
            std::string selected = firstId;
            if (current && !current->SelectedFormation().empty() &&
                UIFormationToggles.Contains(current->SelectedFormation()))
                selected = current->SelectedFormation();
            UIFormationToggles.Find(selected)->Select();
        }
    }
    if (UIItemList* list = uiCharacterList.Get()) {
        std::vector<std::shared_ptr<PlayerItem>> characters;
        for (const auto& [id, item] : PlayerItem::DataMap()) {
            // The item map can hold other players' records, so the list takes the current player's
            // items, and of those just the ones with character data.
            if (item && item->PlayerId() == player::Player::CurrentPlayerId() &&
                item->CharacterData())
                characters.push_back(item);
        }
        list->selectable = true;
        list->multipleSelection = false;
        BindSelection(*list, this);
        engine::Ref<UIFormationManager> self(this);
        list->SetListItems(SortedItems(std::move(characters), &player::PlayerItemSort::SortLevel),
                           [self](UIItem* ui) { ui->uiFormationManager = self; });
    }
}

// Shows the named panel, hides the others and tells the service of the choice. The screen switches
// at once; the current player is replaced when the reply comes.
void UIFormationManager::SelectFormation(const std::string& name) {
    if (!UIFormationToggles.Contains(name)) return;
    for (auto& [id, pair] : UIFormationToggles) {
        UIFormation* panel = pair.uiFormation.Get();
        if (id == name) {
            if (panel) panel->Show();
        } else {
            if (UIFormationToggle* toggle = pair.toggler.Get()) toggle->SetIsOn(false);
            if (panel) panel->Hide();
        }
    }
    SelectedFormation = *UIFormationToggles.Find(name);
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr) return;
    const auto before = player::Player::CurrentPlayer();
    // Compared before the request because the reply overwrites the current player. Setup also
    // selects the saved formation when the screen first opens; changed is then false, so no dialog
    // appears for a choice the player did not make.
    const bool changed = !before || before->SelectedFormation() != name;
    gameService->SelectFormation(
        name,
        [changed](std::shared_ptr<service::PlayerResult> result) {
            player::Player::SetCurrentPlayer(result->player);
            // Choosing a team makes it the battle team at once; an empty one would start no
            // battle, so the player hears of it now rather than on the preparation screen.
            if (changed && !StageDrawing::SelectedFormationHasHero()) {
                ScreenServices::ShowMessageDialog(
                    app::LanguageManager::GetText(app::GameText::TITLE_INFO_DIALOG),
                    app::LanguageManager::GetText("TEXT_FORMATION_IS_BATTLE_TEAM"));
            }
        },
        [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
}

// Lights the guide on the visible panel and keeps the pick for the next slot tap. A view that is
// not a UIItem leaves SelectedItem null, which OnClickUITeamMember treats as nothing picked.
void UIFormationManager::SelectItem(ui::UIDataItem<>* ui) {
    if (UIFormation* panel = SelectedFormation.uiFormation.Get()) panel->ShowGuideObject();
    SelectedItem = dynamic_cast<UIItem*>(ui);
}

void UIFormationManager::DeselectItem(ui::UIDataItem<>*) {
    if (UIFormation* panel = SelectedFormation.uiFormation.Get()) panel->HideGuideObject();
    SelectedItem = nullptr;
}

void UIFormationManager::ClearSelectedItem() {
    if (UIItem* picked = SelectedItem.Get()) picked->Deselect(true);
    // Reset here as well, so the pick is gone whether or not the deselect event leads back to
    // DeselectItem.
    SelectedItem = nullptr;
}

void UIFormationManager::Hide() {
    UIBase::Hide();
    if (UIItemList* list = uiCharacterList.Get()) list->ClearListItems();
    // The line-up is redrawn on closing, so it takes in the placements made while the screen was
    // open.
    if (UIFormationDisplay* display = characterFormation.Get()) display->SetFormationCharacters();
}

}  // namespace vantorra::screens
