// Drawing a stage, its unlock state and the preparation panel's formation and helper.
#include "screens/UIStage.h"

#include "localisation/LanguageManager.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerItemSort.h"
#include "screens/ScreenDrawing.h"
#include "screens/StarGoalTexts.h"

namespace vantorra::screens {

using player::PlayerItem;

// Fills the widgets of a stage view from a stage and the current player's records. The functions
// take their widgets as arguments and keep nothing between calls, so a view calls them again
// whenever its stage or the player's records change. Most widgets may be null and are then
// skipped; a null stage is drawn as blank or locked. Unlocking, stars and the cleared mark come
// from PlayerClearStage, while the start button depends on whether the selected formation holds a
// hero the player still has.
void StageDrawing::DrawStage(const data::BaseStage* stage, engine::Text* title,
                             engine::Text* description, engine::Text* number, engine::Image* icon,
                             UIStamina* requireStamina, engine::Text* rewardPlayerExp,
                             engine::Text* rewardCharacterExp, UIItemList* rewards,
                             UIItemList* foes) {
    if (title) title->SetText(stage ? stage->LocalTitle() : "");
    if (description) description->SetText(stage ? stage->LocalDescription() : "");
    if (number) number->SetText(stage ? stage->stageNumber : "");
    DrawIcon(icon, stage ? &stage->icon : nullptr);
    if (requireStamina) {
        std::shared_ptr<player::PlayerStamina> cost;
        if (auto own = player::PlayerStamina::StageStamina()) {
            // A clone, because the next line overwrites the amount with the stage's cost, which
            // must not reach the player's real stamina. Without a stamina record the view gets
            // null.
            cost = own->Clone();
            cost->SetAmount(stage ? stage->requireStamina : 0);
        }
        requireStamina->SetData(cost);
    }
    if (rewardPlayerExp) rewardPlayerExp->SetText(N0(stage ? stage->rewardPlayerExp : 0));
    if (rewardCharacterExp) rewardCharacterExp->SetText(N0(stage ? stage->rewardCharacterExp : 0));
    if (rewards) {
        ItemList items;
        // Previews carry no record id, so each gets one from its place in the list.
        int index = 0;
        if (stage) {
            for (const auto& preview : stage->GetRewardItems()) {
                auto item = PlayerItem::CreateFromPreview(preview);
                if (item && item->Id().empty()) item->SetId("reward_" + std::to_string(index));
                // Counts previews, not finished items: if the second yields nothing, the third is
                // still "reward_2", so an id depends only on the place in the stage's list.
                ++index;
                items.push_back(item);
            }
        }
        rewards->SetListItems(items,
                              [](UIItem* ui) { ui->displayStats = UIItem::DisplayStats::Hidden; });
    }
    if (foes) {
        std::vector<std::shared_ptr<PlayerItem>> characters;
        int index = 0;
        if (stage) {
            for (const auto& preview : stage->GetCharacters()) {
                auto item = PlayerItem::CreateFromPreview(preview);
                if (item && item->Id().empty()) item->SetId("foe_" + std::to_string(index));
                ++index;
                // Previews that yield no item are dropped here, before the sort by level.
                if (item) characters.push_back(item);
            }
        }
        foes->SetListItems(SortedItems(std::move(characters), &player::PlayerItemSort::SortLevel),
                           [](UIItem* ui) { ui->displayStats = UIItem::DisplayStats::Level; });
    }
}

void StageDrawing::DrawUnlockState(const data::BaseStage* stage,
                                   const std::vector<engine::Ref<engine::Button>>& buttons,
                                   const std::vector<engine::Ref<engine::GameObject>>& whenUnlocked,
                                   const std::vector<engine::Ref<engine::GameObject>>& whenLocked) {
    // No stage counts as locked: the buttons go off and the locked objects show.
    const bool unlocked = stage != nullptr && player::PlayerClearStage::IsUnlock(*stage);
    for (const auto& button : buttons) SetInteractable(button, unlocked);
    for (const auto& object : whenUnlocked) SetActive(object, unlocked);
    for (const auto& object : whenLocked) SetActive(object, !unlocked);
}

std::string StageDrawing::StarsText(int rating) {
    // No rating gives no text at all rather than a row of outlined stars.
    if (rating <= 0) return {};
    std::string stars;
    // A rating of 2 gives two filled stars and outlines for the rest. The loop ends at kMaxStars,
    // so a higher rating just fills them all.
    for (int i = 0; i < kMaxStars; ++i) stars += i < rating ? "\u2605" : "\u2606";
    return stars;
}

void StageDrawing::DrawClearState(const data::BaseStage* stage, engine::Text* stars,
                                  engine::GameObject* cleared) {
    std::shared_ptr<player::PlayerClearStage> record;
    // True only with a record that is not null; the reads of record further down rely on this.
    const bool won = stage != nullptr &&
                     player::PlayerClearStage::TryGetData(stage->Id(), record) && record;
    if (stars != nullptr) {
        // A stage with star goals shows them, met or still to earn, from before its first win
        // (a locked one's lock says all there is).
        if (stage != nullptr && !stage->starGoals.empty()) {
            if (!player::PlayerClearStage::IsUnlock(*stage)) {
                stars->SetText("");
                // The cleared mark is still brought up to date here, since this branch returns
                // before the common line at the end. SetActive is called only on a real change.
                if (cleared != nullptr && cleared->ActiveSelf() != won) cleared->SetActive(won);
                return;
            }
            std::string goals;
            for (size_t i = 0;
                 i < stage->starGoals.size() && i < static_cast<size_t>(data::kMaxStarGoals); ++i) {
                // Bit i stands for goal i. With three goals, a value of 5 (binary 101) draws
                // filled, outlined, filled. Testing won first keeps a null record from being read.
                goals += won && ((record->StarGoals() >> i) & 1) ? "\u2605" : "\u2606";
            }
            stars->SetText(goals);
        } else {
            // A stage without goals shows its best rating, and nothing before the first win.
            stars->SetText(won ? StarsText(record->BestRating()) : std::string());
        }
    }
    if (cleared != nullptr && cleared->ActiveSelf() != won) cleared->SetActive(won);
}

void StageDrawing::DrawStarGoals(const data::BaseStage* stage, engine::Text* goals) {
    if (goals == nullptr) return;
    if (stage == nullptr) {
        goals->SetText("");
        return;
    }
    bool cleared = false;
    // One call gives both the goals met and whether the stage is cleared, so the text is built
    // from a single reading.
    const int met = StageGoalsMet(*stage, &cleared);
    goals->SetText(StageGoalsText(*stage, met, cleared));
}

void StageDrawing::ShowCurrentFormation(UIFormation* formation,
                                        const engine::Prefab& slotTemplate) {
    if (formation == nullptr) return;
    const auto current = player::Player::CurrentPlayer();
    // Set before SetFormationData, which is handed only the slot template. Without a current
    // player the name is empty.
    formation->formationName = current ? current->SelectedFormation() : std::string();
    formation->SetFormationData(slotTemplate);
}

bool StageDrawing::SelectedFormationHasHero() {
    const auto current = player::Player::CurrentPlayer();
    if (!current || current->SelectedFormation().empty()) return false;
    // As many slots as a formation may have; a battle reads the same records.
    constexpr int kMaxSlots = 16;
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        std::shared_ptr<player::PlayerFormation> record;
        // An empty slot is skipped and does not end the search, so a team whose only hero stands
        // in slot 3 is found.
        if (!player::PlayerFormation::TryGetData(current->SelectedFormation(), slot, record) ||
            !record || record->ItemId().empty())
            continue;
        // The slot's item must also be in the player's item table: a slot naming an item that is
        // no longer there does not count. One hero is enough.
        if (player::PlayerItem::DataMap().Find(record->ItemId())) return true;
    }
    return false;
}

void StageDrawing::DrawStartState(engine::Button* start, engine::Text* reason) {
    // One result drives both the button and the reason, so they cannot disagree; the reason is
    // emptied once the team is ready.
    const bool ready = SelectedFormationHasHero();
    if (start != nullptr) start->SetInteractable(ready);
    if (reason != nullptr) {
        reason->SetText(ready ? std::string()
                              : app::LanguageManager::GetText("TEXT_START_NEEDS_TEAM"));
    }
}

std::shared_ptr<player::Player> StageDrawing::SelectedHelper(UIHelperList* helpers) {
    if (helpers == nullptr) return nullptr;
    const auto& selected = helpers->GetSelectedDataList();
    // Only the first selected entry counts; with none, the result is null and the stage has no
    // helper.
    if (selected.empty() || !selected.front()) return nullptr;
    // The list holds its players as const, so the caller gets a copy of its own that it may change
    // without touching the list's entry.
    return selected.front()->Clone();
}

}  // namespace vantorra::screens
