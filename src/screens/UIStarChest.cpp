// A chapter's star chest: its stars, its reward and the open button.
#include "screens/UIStarChest.h"

#include <algorithm>

#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "engine/GameObject.h"
#include "player/Player.h"
#include "player/PlayerClearStage.h"
#include "screens/ScreenServices.h"
#include "screens/StarGoalTexts.h"
#include "service/BaseGameService.h"

namespace vantorra::screens {

// Draws one chapter's star chest and sends the request to open it. Draw runs from Update, looks
// the chest up again by chestId, adds up the player's stars in its chapter and sets the texts and
// the button from that. OnClickOpen passes the chest id to the game service and changes no widget
// itself; a later Draw shows the chest as opened once the current player holds it as opened.
int UIStarChest::ChapterStars(const std::string& chapter) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) return 0;
    int stars = 0;
    for (const auto& [id, stage] : database->Stages()) {
        if (stage == nullptr || stage->ChapterId() != chapter) continue;
        std::shared_ptr<player::PlayerClearStage> record;
        // A stage without a clear record adds no stars, so an untouched chapter counts 0.
        if (!player::PlayerClearStage::TryGetData(id, record) || !record) continue;
        stars += data::CountStars(record->StarGoals(), stage->starGoals.size());
    }
    return stars;
}

const data::StarChest* UIStarChest::Chest(const std::string& chestId) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) return nullptr;
    for (const data::StarChest& chest : database->starChests) {
        if (chest.id == chestId) return &chest;
    }
    return nullptr;
}

void UIStarChest::Draw() {
    const data::StarChest* chest = Chest(chestId);
    if (chest == nullptr) return;
    const int stars = ChapterStars(chest->chapter);
    const auto current = player::Player::CurrentPlayer();
    const bool opened = current && current->HasOpenedStarChest(chest->id);
    if (engine::Text* text = textStars.Get()) {
        // The shown count stops at the chest's need: 34 stars for a chest of 30 read "30/30",
        // while the button below compares the full 34.
        text->SetText(std::to_string(std::min(stars, chest->stars)) + "/" +
                      std::to_string(chest->stars));
    }
    if (engine::Text* text = textReward.Get()) text->SetText(RewardText(chest->rewardCurrencies));
    if (engine::Button* button = buttonOpen.Get()) {
        // Draw repeats with each update, so the active state is written only when it has to
        // change.
        if (button->Owner()->ActiveSelf() == opened) button->Owner()->SetActive(!opened);
        button->SetInteractable(!opened && stars >= chest->stars);
    }
    if (engine::Text* text = textOpened.Get();
        text != nullptr && text->Owner()->ActiveSelf() != opened) {
        text->Owner()->SetActive(opened);
    }
}

void UIStarChest::OnClickOpen() {
    service::BaseGameService* gameService = ScreenServices::GameService();
    if (gameService == nullptr || Chest(chestId) == nullptr) return;
    // The callbacks capture nothing of this component, so a late answer does not depend on it
    // still existing.
    gameService->OpenStarChest(
        chestId,
        [](std::shared_ptr<service::StarChestResult> result) {
            const std::string paid = RewardText(result->rewardCurrencies);
            if (!paid.empty()) ScreenServices::Toast(paid);
        },
        [](const std::string& error) { ScreenServices::OnGameServiceError(error); });
}

}  // namespace vantorra::screens
