// GameInstance: the one application object from the first scene to the end of the run. It owns the
// game database, wires the loading overlay to the service's call events, queues error messages,
// asks for a profile name, loads the nine lists of the logged-in player and then enters the manage
// (or battle) scene, and routes service results into the player tables (ServiceResultRouting).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UIRewardItemsDialog.h"
#include "data/GameDatabase.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "service/BaseGameService.h"
#include "ui/UIInputDialog.h"
#include "ui/UIMessageDialog.h"

namespace vantorra::app {

enum class LoadAllPlayerDataState : int { GoToManageScene = 0, GoToBattleScene = 1 };

class GameInstance : public engine::Component {
public:
    using Action = std::function<void()>;
    using StoreCallback = std::function<void(bool success, const std::string& errorMessage)>;

    // --- authored ---
    // Owned for the whole run; the process-wide GameDatabase() points at it.
    std::shared_ptr<data::GameDatabase> gameDatabase;
    engine::Ref<ui::UIMessageDialog> messageDialog;
    engine::Ref<ui::UIInputDialog> inputDialog;
    engine::Ref<UIRewardItemsDialog> rewardItemsDialog;
    engine::Ref<engine::GameObject> loadingObject;
    std::string loginScene = "LoginScene";
    std::string manageScene = "ManageScene";
    std::string battleScene = "BattleScene";

    // --- instance state ---
    std::deque<ui::UIMessageDialog::Data> messageDialogData;
    LoadAllPlayerDataState loadAllPlayerDataState = LoadAllPlayerDataState::GoToManageScene;

    // --- process-wide ---
    static GameInstance* Singleton();
    static const data::GameDatabase* GameDatabase() { return data::GameDatabase::Current(); }
    static service::BaseGameService* GameService() { return service::BaseGameService::Current(); }
    static std::vector<std::string>& AvailableLootBoxes();
    static std::vector<std::string>& AvailableIapPackages();
    struct LoadedFlags {
        bool isPlayerAuthListLoaded = false;
        bool isPlayerCurrencyListLoaded = false;
        bool isPlayerFormationListLoaded = false;
        bool isPlayerItemListLoaded = false;
        bool isPlayerStaminaListLoaded = false;
        bool isPlayerUnlockItemListLoaded = false;
        bool isPlayerClearStageListLoaded = false;
        bool isAvailableLootBoxListLoaded = false;
        bool isAvailableIapPackageListLoaded = false;
        bool All() const;
    };
    static LoadedFlags& Loaded();
    static int CountLoading();
    static bool SocialSdkInitialised();
    // Nothing calls these: store purchasing is not part of the game. The shop sets
    // PurchaseCallback before Purchase so that a store could answer it.
    static StoreCallback& PurchaseCallback();
    static StoreCallback& RestoreCallback();
    // Back to the start of a process (tests that start the game more than once).
    static void ResetProcessState();

    // --- scenes and overlay ---
    void ShowLoading();
    void HideLoading();
    void OnGameServiceStart() { ShowLoading(); }
    void OnGameServiceFinish() { HideLoading(); }
    void LoadLoginScene(bool loadIfNotLoaded = false);
    void LoadManageScene(bool loadIfNotLoaded = false);
    void LoadBattleScene(bool loadIfNotLoaded = false);
    void LoadSceneIfNotLoaded(const std::string& sceneName, bool loadIfNotLoaded);

    // --- content ---
    // Swaps in newly loaded content (a designer saved the pack) and rebuilds the open login or
    // manage scene from it; the player's tables stay as they are. A running battle keeps going
    // on what it started with, and the next one uses the new content. The old definitions live
    // on for the run: views and a battle may still point at them.
    void ReplaceGameDatabase(std::shared_ptr<data::GameDatabase> database);

    // --- dialogs ---
    void ShowMessageDialog(const std::string& title, const std::string& content,
                           Action actionYes = {}, Action actionNo = {}, Action actionCancel = {});
    void ShowInputDialog(const std::string& title, const std::string& content,
                         Action actionYes = {}, Action actionNo = {}, Action actionCancel = {});
    void ShowRewardItemsDialog(const std::vector<std::shared_ptr<const player::PlayerItem>>& items);
    void HideMessageDialog();
    void HideInputDialog();
    void HideRewardItemsDialog();
    void OnGameServiceError(const std::string& error, Action errorAction);
    void OnGameServiceError(const std::string& error) { OnGameServiceError(error, {}); }
    void ShowError();
    // Too little of the currency `currencyId` (its own code for the soft and hard currency).
    void WarnNotEnoughCurrency(const std::string& currencyId);
    void WarnNotEnoughStageStamina();

    // --- login and player data ---
    void OnGameServiceLogin(const std::shared_ptr<service::PlayerResult>& result);
    void SetProfileName();
    void ShowProfileNameInputDialog(service::ResultCallback<service::PlayerResult> onSuccess,
                                    service::ErrorCallback onError);
    void OnSetProfileNameSuccess(const std::shared_ptr<service::PlayerResult>& result);
    void GetAllPlayerData(LoadAllPlayerDataState state);
    void GetAuthList();
    void GetCurrencyList();
    void GetFormationList();
    void GetItemList();
    void GetStaminaList();
    void GetUnlockItemList();
    void GetClearStageList();
    void GetAvailableLootBoxList();
    void GetAvailableIAPPackageList();
    void OnGetAuthListSuccess(const std::shared_ptr<service::AuthListResult>& result);
    void OnGetCurrencyListSuccess(const std::shared_ptr<service::CurrencyListResult>& result);
    void OnGetFormationListSuccess(const std::shared_ptr<service::FormationListResult>& result);
    void OnGetItemListSuccess(const std::shared_ptr<service::ItemListResult>& result);
    void OnGetStaminaListSuccess(const std::shared_ptr<service::StaminaListResult>& result);
    void OnGetUnlockItemListSuccess(const std::shared_ptr<service::UnlockItemListResult>& result);
    void OnGetClearStageListSuccess(const std::shared_ptr<service::ClearStageListResult>& result);
    void OnGetAvailableLootBoxListSuccess(
        const std::shared_ptr<service::AvailableLootBoxListResult>& result);
    void OnGetAvailableIAPPackageListSuccess(
        const std::shared_ptr<service::AvailableIapPackageListResult>& result);
    void ValidatePlayerData();
    void OnGameServiceLogout();

    // --- result routing (each ignores a result that carries an error) ---
    static void OnGameServiceItemResult(const service::ItemResult& result);
    static void OnGameServiceStartStageResult(const service::StartStageResult& result);
    static void OnGameServiceFinishRewardVideoResult(
        const service::FinishRewardVideoResult& result);
    static void OnGameServiceFinishStageResult(const service::FinishStageResult& result);
    static void OnGameServiceSetProfileNameResult(const service::PlayerResult& result);

    // --- purchasing stand-in ---
    static bool IsPurchasingInitialized() { return false; }
    void Purchase(const std::string& productId);
    void SetupPurchasing();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Runs once the message dialog has hidden after a confirmed error (see ShowError).
    void OnMessageDialogHidden();
    // The service, or a logged error naming what is missing.
    service::BaseGameService* RequireService(const char* operation) const;

    bool isDuplicate_ = false;
    Action afterErrorHidden_;
    std::vector<std::shared_ptr<data::GameDatabase>> retiredDatabases_;
};

}  // namespace vantorra::app
