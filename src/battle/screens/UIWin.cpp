// The win screen's drawing and buttons.
#include "battle/screens/UIWin.h"

#include "localisation/TextFormat.h"
#include "battle/BattleHost.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/UIEndScreens.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "screens/ResourceViews.h"
#include "screens/StarGoalTexts.h"
#include "screens/UIItem.h"
#include "screens/UIPlayer.h"
#include "service/GameServiceResult.h"

namespace vantorra::battle::screens {

namespace {
// Makes a separate currency object to show a reward, so that setting the amount does not touch the
// player's own balance. Before the player has a soft currency entry, the database gives the id;
// with neither, only the amount is set.
std::shared_ptr<player::PlayerCurrency> SoftCurrencyCopy(int amount) {
    auto copy = std::make_shared<player::PlayerCurrency>();
    if (auto soft = player::PlayerCurrency::SoftCurrency()) {
        player::PlayerCurrency::CloneTo(*soft, *copy);
    } else if (const data::GameDatabase* database = data::GameDatabase::Current()) {
        copy->SetDataId(database->softCurrency.id);
    }
    copy->SetAmount(amount);
    return copy;
}
}  // namespace

// Looks the manager up on first use and again whenever the kept reference has become empty.
GamePlayManager* UIWin::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<GamePlayManager>();
    return manager_.Get();
}

// The first stage that the current one unlocks, or null when no stage is being played or it
// unlocks none. Show uses it to enable the button and the click handler asks again.
const data::BaseStage* UIWin::NextStage() {
    const data::BaseStage* playing = BaseGamePlayManager::PlayingStage();
    if (playing == nullptr || playing->unlockStages.empty()) return nullptr;
    return playing->unlockStages.front();
}

void UIWin::SetData(FinishStageResultPtr result) { UIDataItem::SetData(std::move(result)); }

void UIWin::Show() {
    UIDataItem::Show();
    BindOnce(buttonRestart, this, "OnClickRestart", [this] { OnClickRestart(); });
    BindOnce(buttonGoToManageScene, this, "OnClickGoToManageScene",
             [this] { OnClickGoToManageScene(); });
    BindOnce(buttonGoToNextStage, this, "OnClickGoToNextStage", [this] { OnClickGoToNextStage(); });
    if (engine::Button* next = buttonGoToNextStage.Get()) next->SetInteractable(NextStage() != nullptr);
    // The rating reaches the animator only here, so the result must be set before Show for the
    // stars to light up.
    if (engine::Animator* animator = ratingAnimator.Get(); animator != nullptr && data) {
        animator->SetInteger(ANIM_KEY_BATTLE_RATING, data->rating);
    }
}

void UIWin::UpdateData() {
    if (!data) {
        Clear();
        return;
    }
    if (auto* view = uiPlayer.Get()) view->SetData(data->player);
    if (engine::Text* text = textRewardPlayerExp.Get()) text->SetText(app::FormatN0(data->rewardPlayerExp));
    if (engine::Text* text = textRewardCharacterExp.Get()) {
        text->SetText(app::FormatN0(data->rewardCharacterExp));
    }
    if (auto* list = uiRewardItems.Get()) {
        // Selection is turned off before the items go in, as the rewards are only there to be
        // seen.
        list->selectable = false;
        list->multipleSelection = false;
        list->SetListItems(vantorra::screens::ItemList(data->rewardItems.begin(), data->rewardItems.end()));
    }
    if (auto* currency = uiRewardCurrency.Get()) {
        currency->SetData(SoftCurrencyCopy(data->rewardSoftCurrency));
    }
    if (engine::Text* text = textStarGoals.Get()) text->SetText(StarGoalsLine(*data));
}

// Builds a line of goals and, under it, what the stars paid; either part may be missing, and the
// line break appears only when both are there.
std::string UIWin::StarGoalsLine(const service::FinishStageResult& result) {
    const data::BaseStage* stage = BaseGamePlayManager::PlayingStage();
    std::string goals;
    if (stage != nullptr) {
        for (size_t i = 0;
             i < stage->starGoals.size() && i < static_cast<size_t>(data::kMaxStarGoals); ++i) {
            if (!goals.empty()) goals += "   ";
            // Bit i of starGoalsMet belongs to goal i. A value of 5, binary 101, fills the stars
            // of the first and third goals and leaves the second hollow.
            goals += ((result.starGoalsMet >> i) & 1 ? "\u2605 " : "\u2606 ") +
                     vantorra::screens::StarGoalText(stage->starGoals[i]);
        }
    }
    const std::string paid = vantorra::screens::RewardText(result.rewardStarCurrencies);
    if (paid.empty()) return goals;
    return goals.empty() ? paid : goals + "\n" + paid;
}

// The counterpart of UpdateData for a missing result: amounts read 0, while the reward list and
// goals are emptied, so nothing of an earlier win remains.
void UIWin::Clear() {
    if (auto* view = uiPlayer.Get()) view->Clear();
    if (engine::Text* text = textRewardPlayerExp.Get()) text->SetText("0");
    if (engine::Text* text = textRewardCharacterExp.Get()) text->SetText("0");
    if (auto* list = uiRewardItems.Get()) list->ClearListItems();
    if (auto* currency = uiRewardCurrency.Get()) currency->SetData(SoftCurrencyCopy(0));
    if (engine::Text* text = textStarGoals.Get()) text->SetText("");
}

void UIWin::OnClickRestart() {
    if (GamePlayManager* manager = Manager()) manager->Restart();
}

void UIWin::OnClickGoToManageScene() { BattleHost::LoadManageScene(); }

void UIWin::OnClickGoToNextStage() {
    // With no next stage the click does nothing, whatever state the button is in.
    if (const data::BaseStage* next = NextStage()) BaseGamePlayManager::StartStage(next, nullptr);
}

}  // namespace vantorra::battle::screens
