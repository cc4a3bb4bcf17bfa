// The game instance's answers to the screens and the battle.
#include "scenes/app/GameHost.h"

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleHost.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/SceneTexts.h"
#include "screens/ScreenServices.h"

namespace vantorra::scenes {

using battle::BattleHost;
using screens::ScreenServices;

// Connects the hooks of the screens and the battle to the game instance's dialogs and scene
// changes. Awake copies instance, rewardItems and toast into the lambdas, so they have to be set
// before it runs; a later change to those fields does not reach the hooks. Hooks that use one of
// these references test it on each call and skip that work when it is empty. OnDestroy leaves the
// battle events and empties the hooks again.
void GameHost::Awake() {
    engine::Ref<app::GameInstance> game = instance;
    engine::Ref<screens::UIRewardItems> cards = rewardItems;
    ScreenServices& services = ScreenServices::Current();
    services.showError = [game](const std::string& error) {
        // The sound comes before the check, so an error is heard even when there is no game
        // instance to show it.
        PlayInterfaceSound(data::InterfaceSound::Error);
        if (app::GameInstance* g = game.Get()) g->OnGameServiceError(error);
    };
    services.showRewardItems = [game, cards](const ScreenServices::Items& items) {
        app::GameInstance* g = game.Get();
        // Here the check comes first: without a game instance there is neither sound nor card
        // update.
        if (g == nullptr) return;
        PlayInterfaceSound(data::InterfaceSound::Reward);
        g->ShowRewardItemsDialog(items);
        if (screens::UIRewardItems* view = cards.Get()) view->SetItems(items);
    };
    services.showMessage = [game](const std::string& title, const std::string& text) {
        if (app::GameInstance* g = game.Get()) g->ShowMessageDialog(title, text);
    };
    services.confirm = [game](const std::string& title, const std::string& text,
                              std::function<void()> onYes) {
        if (app::GameInstance* g = game.Get()) {
            g->ShowMessageDialog(
                title, text,
                [onYes = std::move(onYes)] {
                    // An empty onYes is allowed; this callback then just plays the sound.
                    PlayInterfaceSound(data::InterfaceSound::Confirm);
                    if (onYes) onYes();
                },
                [] {});
        }
    };
    services.toast = [toast = toast](const std::string& text) {
        if (ui::UIToast* view = toast.Get()) view->ShowText(text);
    };
    services.startStage = [](const data::BaseStage* stage,
                             std::shared_ptr<player::Player> helper) {
        battle::BaseGamePlayManager::StartStage(stage, std::move(helper));
    };
    // There is no store: the tap is logged by the game instance and the player is told.
    services.purchase = [game](const std::string& productId) {
        app::GameInstance* g = game.Get();
        if (g == nullptr) return;
        g->Purchase(productId);
        g->ShowMessageDialog(app::LanguageManager::GetText(app::GameText::TITLE_INFO_DIALOG),
                             app::LanguageManager::GetText(SceneTexts::STORE_CLOSED));
        // Looked up at the tap rather than captured in Awake, so a callback assigned later is
        // still the one told of the refusal.
        if (auto& answer = ScreenServices::Current().purchaseCallback)
            answer(false, "Store purchasing is not enabled");
    };

    BattleHost::ShowErrorHandler() = [game](const std::string& error,
                                            BattleHost::ErrorAction action) {
        PlayInterfaceSound(data::InterfaceSound::Error);
        // The action is handed over with the error; without a game instance it is dropped and not
        // run.
        if (app::GameInstance* g = game.Get()) g->OnGameServiceError(error, std::move(action));
    };
    BattleHost::LoadBattleSceneHandler() = [game] {
        if (app::GameInstance* g = game.Get()) g->LoadBattleScene(false);
    };
    // After a battle the lists are loaded again (stamina, rewards, cleared stages), and the
    // manage scene follows once all of them have arrived.
    BattleHost::GoToManageSceneHandler() = [game] {
        if (app::GameInstance* g = game.Get())
            g->GetAllPlayerData(app::LoadAllPlayerDataState::GoToManageScene);
    };
    BattleHost::LoadManageSceneHandler() = [game] {
        if (app::GameInstance* g = game.Get()) g->LoadManageScene(false);
    };
    battle::BattleEvents::Add(this);
}

void GameHost::OnWin(const service::FinishStageResult&, int) {
    PlayInterfaceSound(data::InterfaceSound::Reward);
}

void GameHost::OnDestroy() {
    // The events were given a plain pointer to this object, so it is taken out before the object
    // is gone.
    battle::BattleEvents::Remove(this);
    // Resets the whole object, purchaseCallback included, not just the hooks filled in Awake.
    ScreenServices::Current() = {};
    BattleHost::ShowErrorHandler() = {};
    BattleHost::LoadBattleSceneHandler() = {};
    BattleHost::GoToManageSceneHandler() = {};
    BattleHost::LoadManageSceneHandler() = {};
}

}  // namespace vantorra::scenes
