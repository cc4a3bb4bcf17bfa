// The game instance: start-up, the loading overlay, the error queue, the profile prompt, loading
// the player's lists and the purchasing stand-in. Merging results lives in ServiceResultRouting.
#include "app/GameInstance.h"

#include <algorithm>
#include <cctype>

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "app/routing/ServiceResultRouting.h"
#include "app/SocialSdk.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "player/Player.h"
#include "service/GameServiceErrorCode.h"

namespace vantorra::app {

using engine::Log;
using service::GameServiceErrorCode;

namespace {
// State kept once for the process and not inside an instance, so a second game instance brought in
// by a scene sees the same singleton, flags and count. The static accessors below hand it out,
// mostly by reference, so callers change it in place.
struct ProcessState {
    engine::Ref<GameInstance> singleton;
    GameInstance::LoadedFlags loaded;
    // Number of ShowLoading calls not yet matched by HideLoading; the overlay is up while it is
    // above zero.
    int countLoading = 0;
    // Set on the first full start-up and then kept, so a later instance does not initialise the
    // SDK again unless ResetProcessState has run.
    bool socialSdkInitialised = false;
    GameInstance::StoreCallback purchaseCallback;
    GameInstance::StoreCallback restoreCallback;
};
// A function-local static is built on the first call, so it is ready even for a caller that runs
// during static initialisation.
ProcessState& State() {
    static ProcessState state;
    return state;
}

// An empty string counts as blank, because all_of is true for an empty range: "" and "  " give
// true, " a" gives false. The unsigned char parameter matters, since isspace has undefined
// behaviour for negative char values such as bytes of UTF-8 text.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

constexpr const char* kMessageDialogMissing = "`Message Dialog` has not been set";
constexpr const char* kInputDialogMissing = "`Input Dialog` has not been set";
constexpr const char* kLoadingObjectMissing = "`Loading Object` has not been set";
constexpr const char* kRewardItemsDialogMissing = "Reward Items Dialog` has not been set";
}  // namespace

// ValidatePlayerData leaves for the next scene only when this is true, so a list added to the load
// needs its flag here as well as a handler that sets it.
bool GameInstance::LoadedFlags::All() const {
    return isPlayerAuthListLoaded && isPlayerCurrencyListLoaded && isPlayerFormationListLoaded &&
           isPlayerItemListLoaded && isPlayerStaminaListLoaded && isPlayerUnlockItemListLoaded &&
           isPlayerClearStageListLoaded && isAvailableLootBoxListLoaded &&
           isAvailableIapPackageListLoaded;
}

// Null until an instance has gone through Awake, and null again after that instance's OnDestroy or
// after ResetProcessState.
GameInstance* GameInstance::Singleton() {
    return State().singleton.Get();
}
std::vector<std::string>& GameInstance::AvailableLootBoxes() {
    return ServiceResultRouting::AvailableLootBoxes();
}
std::vector<std::string>& GameInstance::AvailableIapPackages() {
    return ServiceResultRouting::AvailableIapPackages();
}
GameInstance::LoadedFlags& GameInstance::Loaded() {
    return State().loaded;
}
int GameInstance::CountLoading() {
    return State().countLoading;
}
bool GameInstance::SocialSdkInitialised() {
    return State().socialSdkInitialised;
}
GameInstance::StoreCallback& GameInstance::PurchaseCallback() {
    return State().purchaseCallback;
}
GameInstance::StoreCallback& GameInstance::RestoreCallback() {
    return State().restoreCallback;
}
void GameInstance::ResetProcessState() {
    // Assigning a fresh struct resets the singleton, flags, count and callbacks together,
    // including fields added later. The two lists live in ServiceResultRouting, so they have to be
    // cleared separately.
    State() = ProcessState{};
    AvailableLootBoxes().clear();
    AvailableIapPackages().clear();
    SocialSdk::Reset();
}

// --- creation ---

void GameInstance::Awake() {
    // A scene that brings its own game instance keeps the running one.
    if (Singleton() != nullptr && Singleton() != this) {
        // Marked before the object is destroyed, so that OnDestroy returns early and leaves the
        // running instance's service, database and singleton in place.
        isDuplicate_ = true;
        GetWorld().Destroy(Owner());
        return;
    }
    State().singleton = this;
    // The root is kept and not just the owner, so the whole hierarchy around this component
    // outlives the scene loads that follow.
    GetWorld().DontDestroyOnLoad(Owner()->Root());

    // A missing database is logged and start-up goes on, while a missing service further down ends
    // it before the login scene is loaded.
    if (gameDatabase == nullptr) {
        Log::Error("`Game Database` has not been set");
    } else {
        // Setup comes first, so code that reads the current database never gets this one half
        // prepared. SetCurrent takes a raw pointer; the gameDatabase member keeps the object
        // alive.
        gameDatabase->Setup();
        data::GameDatabase::SetCurrent(gameDatabase.get());
    }

    auto* service = Owner()->GetComponent<service::BaseGameService>();
    if (service == nullptr) {
        Log::Error("`Game Service` component has not been attacted");
        return;
    }
    service::BaseGameService::SetCurrent(service);
    // Every result the screens, the battle and the loads below are answered is merged into the
    // tables by the service itself, before their own callbacks run.
    service->SetResultRouter(&ServiceResultRouting::Router());
    // Handlers are keyed by owner and name. Removing before adding leaves one registration even if
    // this instance has registered before, and OnDestroy can drop them by owner alone.
    service->OnServiceStart().Remove(this, "OnGameServiceStart");
    service->OnServiceStart().Add(this, "OnGameServiceStart", [this] { OnGameServiceStart(); });
    service->OnServiceFinish().Remove(this, "OnGameServiceFinish");
    service->OnServiceFinish().Add(this, "OnGameServiceFinish", [this] { OnGameServiceFinish(); });

    HideMessageDialog();
    HideInputDialog();
    HideRewardItemsDialog();
    // Hidden directly: the count of running calls is not touched by start-up.
    if (auto* loading = loadingObject.Get()) {
        loading->SetActive(false);
    } else {
        Log::Warning(kLoadingObjectMissing);
    }

    // False loads the login scene even when it is already the active one.
    LoadLoginScene(false);

    if (!State().socialSdkInitialised) {
        // Set before the call and not in the ready callback, so no second initialisation can start
        // while the first is still running.
        State().socialSdkInitialised = true;
        Log::Error("[SOCIAL_SDK]: Start initialising the social network SDK");
        SocialSdk::Initialise(*this, [] {
            Log::Error("[SOCIAL_SDK]: The social network SDK is ready");
            SocialSdk::LogPurchase(1, "");
        });
    }
}

// Swaps the database while the game runs. Null is ignored and the old database stays current.
void GameInstance::ReplaceGameDatabase(std::shared_ptr<data::GameDatabase> database) {
    if (database == nullptr) return;
    database->Setup();
    // The old database is retired, not released, so raw pointers into it that other code still
    // holds stay valid after the swap.
    if (gameDatabase != nullptr) retiredDatabases_.push_back(std::move(gameDatabase));
    gameDatabase = std::move(database);
    data::GameDatabase::SetCurrent(gameDatabase.get());
    const std::string& scene = GetWorld().ActiveSceneName();
    // Only the manage and login scenes are reloaded to pick up the new data; in any other scene,
    // such as a battle, the swap does not interrupt what is running.
    if (scene == manageScene || scene == loginScene) GetWorld().LoadScene(scene);
}

void GameInstance::OnDestroy() {
    // Only the instance that owns the singleton may undo the set-up; a duplicate never registered
    // anything.
    if (isDuplicate_ || Singleton() != this) return;
    if (auto* service = Owner()->GetComponent<service::BaseGameService>()) {
        service->OnServiceStart().RemoveAll(this);
        service->OnServiceFinish().RemoveAll(this);
        // Cleared only if it is still ours, so a service that was made current in the meantime is
        // left alone. The database check below works the same way.
        if (service::BaseGameService::Current() == service) {
            service::BaseGameService::SetCurrent(nullptr);
        }
    }
    if (gameDatabase != nullptr && data::GameDatabase::Current() == gameDatabase.get()) {
        data::GameDatabase::SetCurrent(nullptr);
    }
    State().singleton = nullptr;
}

// --- scenes and overlay ---

void GameInstance::ShowLoading() {
    auto* loading = loadingObject.Get();
    if (loading == nullptr) {
        Log::Warning(kLoadingObjectMissing);
        return;
    }
    // Calls nest. Two overlapping requests raise the count to 2; the first HideLoading brings it
    // to 1 and the overlay stays, the second brings it to 0 and hides it.
    State().countLoading += 1;
    if (State().countLoading > 0) loading->SetActive(true);
}

void GameInstance::HideLoading() {
    auto* loading = loadingObject.Get();
    if (loading == nullptr) {
        Log::Warning(kLoadingObjectMissing);
        return;
    }
    State().countLoading -= 1;
    if (State().countLoading <= 0) {
        loading->SetActive(false);
        // Clamped so that a surplus HideLoading does no lasting harm. With the count left at -1,
        // the next ShowLoading would only reach 0 and the overlay would stay hidden.
        State().countLoading = 0;
    }
}

void GameInstance::LoadLoginScene(bool loadIfNotLoaded) {
    LoadSceneIfNotLoaded(loginScene, loadIfNotLoaded);
}
void GameInstance::LoadManageScene(bool loadIfNotLoaded) {
    LoadSceneIfNotLoaded(manageScene, loadIfNotLoaded);
}
void GameInstance::LoadBattleScene(bool loadIfNotLoaded) {
    LoadSceneIfNotLoaded(battleScene, loadIfNotLoaded);
}

void GameInstance::LoadSceneIfNotLoaded(const std::string& sceneName, bool loadIfNotLoaded) {
    engine::World& world = GetWorld();
    // With true, a scene that is already active is left as it is; with false, it is loaded again
    // from the start.
    if (loadIfNotLoaded && world.ActiveSceneName() == sceneName) return;
    // A scene this build does not have (the battle, before it exists) is reported, not entered.
    if (!world.HasScene(sceneName)) {
        Log::Error("There is no scene \"" + sceneName + "\" to load");
        return;
    }
    world.LoadScene(sceneName);
}

// --- dialogs ---

void GameInstance::ShowMessageDialog(const std::string& title, const std::string& content,
                                     Action actionYes, Action actionNo, Action actionCancel) {
    auto* dialog = messageDialog.Get();
    if (dialog == nullptr) {
        Log::Warning(kMessageDialogMissing);
        return;
    }
    // A message already on screen wins: the new text is dropped and its actions never run.
    // ShowError therefore checks visibility itself before it takes an error off the queue.
    if (dialog->IsVisible()) return;
    dialog->SetTitle(title);
    dialog->SetContent(content);
    dialog->actionYes = std::move(actionYes);
    dialog->actionNo = std::move(actionNo);
    dialog->actionCancel = std::move(actionCancel);
    // The dialog is reused for each message, so the old listener is removed first. With two
    // listeners, one hide would call OnMessageDialogHidden twice, and the second call would find
    // no follow-up and run ShowError again.
    dialog->eventHide.Remove(this, "OnMessageDialogHidden");
    dialog->eventHide.Add(this, "OnMessageDialogHidden", [this] { OnMessageDialogHidden(); });
    dialog->Show();
}

void GameInstance::ShowInputDialog(const std::string& title, const std::string& content,
                                   Action actionYes, Action actionNo, Action actionCancel) {
    auto* dialog = inputDialog.Get();
    if (dialog == nullptr) {
        Log::Warning(kInputDialogMissing);
        return;
    }
    // A prompt already on screen keeps its settings and what the player is typing.
    if (dialog->IsVisible()) return;
    // Clears what an earlier prompt set on the input field. Callers that want their own input
    // settings must apply them after this method returns, as ShowProfileNameInputDialog does.
    dialog->SetInputPropertiesToDefault();
    dialog->SetTitle(title);
    dialog->SetContent(content);
    dialog->actionYes = std::move(actionYes);
    dialog->actionNo = std::move(actionNo);
    dialog->actionCancel = std::move(actionCancel);
    dialog->Show();
}

void GameInstance::ShowRewardItemsDialog(
    const std::vector<std::shared_ptr<const player::PlayerItem>>& items) {
    auto* dialog = rewardItemsDialog.Get();
    if (dialog == nullptr) {
        Log::Warning(kRewardItemsDialogMissing);
        return;
    }
    // Unlike the other two dialogs there is no visibility check, so a later call hands over its
    // items even while earlier ones are showing.
    dialog->SetItems(items);
    dialog->Show();
}

void GameInstance::HideMessageDialog() {
    if (auto* dialog = messageDialog.Get()) {
        dialog->Hide();
    } else {
        Log::Warning(kMessageDialogMissing);
    }
}
void GameInstance::HideInputDialog() {
    if (auto* dialog = inputDialog.Get()) {
        dialog->Hide();
    } else {
        Log::Warning(kInputDialogMissing);
    }
}
void GameInstance::HideRewardItemsDialog() {
    if (auto* dialog = rewardItemsDialog.Get()) {
        dialog->Hide();
    } else {
        Log::Warning(kRewardItemsDialogMissing);
    }
}

void GameInstance::OnGameServiceError(const std::string& error, Action errorAction) {
    ui::UIMessageDialog::Data message;
    message.title = LanguageManager::GetText(GameText::TITLE_ERROR_DIALOG);
    // The error is a text key, looked up in the current language; an empty one gives an empty
    // message without a lookup.
    message.content = error.empty() ? std::string() : LanguageManager::GetText(error);
    // A store fault's code says only that something went wrong; the store's reason (a full disk,
    // a folder that may not be written) says what.
    const service::BaseGameService* service = service::BaseGameService::Current();
    if (error == GameServiceErrorCode::UNKNOW && service != nullptr &&
        !service->LastFaultReason().empty()) {
        message.content += "\n" + service->LastFaultReason();
    }
    // In the queue, actionYes only carries the retry. ShowError takes it out again and gives the
    // dialog a confirm action of its own.
    message.actionYes = std::move(errorAction);
    // Errors join at the back and ShowError takes from the front, so they appear in the order they
    // arrived. If no message is up, this one is shown at once.
    messageDialogData.push_back(std::move(message));
    ShowError();
}

// The dialog runs its confirm action before it hides itself, so the next message cannot go up
// inside that action: it would be hidden at once. The confirm action only notes what is to
// follow, and the dialog's hide event shows the next message and then runs the retry.
// Example: errors A (retry R) and B arrive while A is on screen. Confirming A hides it, shows B,
// then runs R; confirming B hides it and nothing follows. An information message shown through
// ShowMessageDialog holds errors back the same way until it is answered.
void GameInstance::ShowError() {
    auto* dialog = messageDialog.Get();
    if (messageDialogData.empty()) return;
    // Checked before anything is popped, so a waiting error stays queued until the dialog is free.
    if (dialog != nullptr && dialog->IsVisible()) return;
    ui::UIMessageDialog::Data message = std::move(messageDialogData.front());
    messageDialogData.pop_front();
    Action errorAction = std::move(message.actionYes);
    ShowMessageDialog(message.title, message.content, [this, errorAction] {
        afterErrorHidden_ = [this, errorAction] {
            // The next message goes up before the retry runs. If the retry fails at once, its new
            // error queues behind those already waiting instead of overtaking them.
            ShowError();
            if (errorAction) errorAction();
        };
    });
}

// Errors that came in while any message was up (an information message too) follow it.
void GameInstance::OnMessageDialogHidden() {
    if (!afterErrorHidden_) {
        ShowError();
        return;
    }
    // Taken out and cleared before it runs, because the call can show another message whose
    // confirm action stores a new follow-up; clearing afterwards could wipe that one. The explicit
    // reset is needed since a moved-from std::function is not guaranteed to be empty.
    Action next = std::move(afterErrorHidden_);
    afterErrorHidden_ = {};
    next();
}

void GameInstance::WarnNotEnoughCurrency(const std::string& currencyId) {
    const data::GameDatabase* database = GameDatabase();
    // With a database the error code is made for the given currency; without one the general code
    // is used. No retry is passed, so confirming just closes the message.
    OnGameServiceError(database != nullptr
                           ? GameServiceErrorCode::NotEnoughCurrency(*database, currencyId)
                           : GameServiceErrorCode::NOT_ENOUGH_CURRENCY);
}
void GameInstance::WarnNotEnoughStageStamina() {
    OnGameServiceError(GameServiceErrorCode::NOT_ENOUGH_STAGE_STAMINA);
}

// --- login and player data ---

service::BaseGameService* GameInstance::RequireService(const char* operation) const {
    // Returns null after logging, so each caller has to check the result. The operation name is
    // used only in the log line.
    auto* service = GameService();
    if (service == nullptr) {
        Log::Error(std::string("`Game Service` component has not been attacted; ") + operation +
                   " is skipped");
    }
    return service;
}

void GameInstance::OnGameServiceLogin(const std::shared_ptr<service::PlayerResult>& result) {
    // A failed or empty result ends here silently, before the current player or the stored login
    // is touched.
    if (result == nullptr || !result->Success() || result->player == nullptr) return;
    player::Player::SetCurrentPlayer(result->player);
    // A missing service skips only the storing of the login; the method still carries on to the
    // name check.
    if (auto* service = RequireService("storing the login")) {
        service->SetPrefsLogin(result->player->Id(), result->player->LoginToken());
    }
    // A name made only of spaces counts as none. Both branches lead to GetAllPlayerData, the first
    // once a name has been accepted.
    if (IsBlank(result->player->ProfileName())) {
        SetProfileName();
    } else {
        GetAllPlayerData(LoadAllPlayerDataState::GoToManageScene);
    }
}

void GameInstance::SetProfileName() {
    ShowProfileNameInputDialog(
        [this](std::shared_ptr<service::PlayerResult> result) { OnSetProfileNameSuccess(result); },
        [this](const std::string& error) {
            // Confirming the error opens the prompt again, so the player stays in this loop until
            // the service accepts a name.
            OnGameServiceError(error, [this] { SetProfileName(); });
        });
}

void GameInstance::ShowProfileNameInputDialog(
    service::ResultCallback<service::PlayerResult> onSuccess, service::ErrorCallback onError) {
    // Checked here although ShowInputDialog checks too, because the pointer is used again below to
    // set the placeholder.
    auto* dialog = inputDialog.Get();
    if (dialog == nullptr) {
        Log::Warning(kInputDialogMissing);
        return;
    }
    ShowInputDialog(LanguageManager::GetText(GameText::TITLE_PROFILE_NAME_DIALOG),
                    LanguageManager::GetText(GameText::CONTENT_PROFILE_NAME_DIALOG),
                    [this, onSuccess, onError] {
                        // Dialog and service are looked up again when the player confirms, since
                        // either may have gone while the prompt was open.
                        auto* input = inputDialog.Get();
                        auto* service = RequireService("SetProfileName");
                        if (input == nullptr || service == nullptr) return;
                        service->SetProfileName(input->InputContent(), onSuccess, onError);
                    });
    // Has to follow ShowInputDialog, which puts the input properties back to their defaults.
    dialog->SetInputPlaceHolder(LanguageManager::GetText(GameText::PLACE_HOLDER_PROFILE_NAME));
}

// The service has routed the new name into the current player already.
void GameInstance::OnSetProfileNameSuccess(const std::shared_ptr<service::PlayerResult>&) {
    GetAllPlayerData(LoadAllPlayerDataState::GoToManageScene);
}

void GameInstance::GetAllPlayerData(LoadAllPlayerDataState state) {
    loadAllPlayerDataState = state;
    // Cleared before any request goes out. With the flags of an earlier load still set, the first
    // answer would make All() true and change scene while eight lists were outstanding; clearing
    // later could lose an answer that arrives at once.
    State().loaded = LoadedFlags{};
    GetAuthList();
    GetCurrencyList();
    GetFormationList();
    GetItemList();
    GetStaminaList();
    GetUnlockItemList();
    GetClearStageList();
    GetAvailableLootBoxList();
    GetAvailableIAPPackageList();
}

// Each request retries itself when the player confirms its error.
#define VANTORRA_LIST_REQUEST(Request, ServiceCall, Result)                                    \
    void GameInstance::Request() {                                                             \
        auto* service = RequireService(#Request);                                              \
        if (service == nullptr) return;                                                        \
        service->ServiceCall(                                                                  \
            [this](std::shared_ptr<service::Result> result) { On##Request##Success(result); }, \
            [this](const std::string& error) {                                                 \
                OnGameServiceError(error, [this] { Request(); });                              \
            });                                                                                \
    }
// The first argument names both the method and its On...Success handler, the second the service
// call. They differ only for the package list, which the service spells with Iap.
VANTORRA_LIST_REQUEST(GetAuthList, GetAuthList, AuthListResult)
VANTORRA_LIST_REQUEST(GetCurrencyList, GetCurrencyList, CurrencyListResult)
VANTORRA_LIST_REQUEST(GetFormationList, GetFormationList, FormationListResult)
VANTORRA_LIST_REQUEST(GetItemList, GetItemList, ItemListResult)
VANTORRA_LIST_REQUEST(GetStaminaList, GetStaminaList, StaminaListResult)
VANTORRA_LIST_REQUEST(GetUnlockItemList, GetUnlockItemList, UnlockItemListResult)
VANTORRA_LIST_REQUEST(GetClearStageList, GetClearStageList, ClearStageListResult)
VANTORRA_LIST_REQUEST(GetAvailableLootBoxList, GetAvailableLootBoxList, AvailableLootBoxListResult)
VANTORRA_LIST_REQUEST(GetAvailableIAPPackageList, GetAvailableIapPackageList,
                      AvailableIapPackageListResult)
#undef VANTORRA_LIST_REQUEST

void GameInstance::OnGetAuthListSuccess(const std::shared_ptr<service::AuthListResult>&) {
    // The result is ignored because the service has merged it into the tables already; only its
    // arrival is recorded. The handlers below follow the same pattern, so the answers may come in
    // any order.
    State().loaded.isPlayerAuthListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetCurrencyListSuccess(const std::shared_ptr<service::CurrencyListResult>&) {
    State().loaded.isPlayerCurrencyListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetFormationListSuccess(const std::shared_ptr<service::FormationListResult>&) {
    State().loaded.isPlayerFormationListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetItemListSuccess(const std::shared_ptr<service::ItemListResult>&) {
    State().loaded.isPlayerItemListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetStaminaListSuccess(const std::shared_ptr<service::StaminaListResult>&) {
    State().loaded.isPlayerStaminaListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetUnlockItemListSuccess(
    const std::shared_ptr<service::UnlockItemListResult>&) {
    State().loaded.isPlayerUnlockItemListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetClearStageListSuccess(
    const std::shared_ptr<service::ClearStageListResult>&) {
    State().loaded.isPlayerClearStageListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetAvailableLootBoxListSuccess(
    const std::shared_ptr<service::AvailableLootBoxListResult>&) {
    State().loaded.isAvailableLootBoxListLoaded = true;
    ValidatePlayerData();
}
void GameInstance::OnGetAvailableIAPPackageListSuccess(
    const std::shared_ptr<service::AvailableIapPackageListResult>&) {
    // The packages are merged by the time this flag is set, so SetupPurchasing never runs before
    // they are in place.
    State().loaded.isAvailableIapPackageListLoaded = true;
    ValidatePlayerData();
}

void GameInstance::ValidatePlayerData() {
    // Called after each list and returns until the last one is in: with eight of nine flags set
    // nothing happens, the ninth starts the scene change. A failed list keeps its flag false, so
    // the game waits until its retry succeeds.
    if (!State().loaded.All()) return;
    SetupPurchasing();
    if (loadAllPlayerDataState == LoadAllPlayerDataState::GoToBattleScene) {
        LoadBattleScene(false);
    } else {
        LoadManageScene(false);
    }
}

void GameInstance::OnGameServiceLogout() {
    // Flags of the old session are dropped, so an answer still on its way can set only its own
    // flag and cannot complete the set.
    State().loaded = LoadedFlags{};
    LoadLoginScene(false);
}

// --- routing ---

void GameInstance::OnGameServiceItemResult(const service::ItemResult& result) {
    // This and the methods below only pass results on, so the merging rules stay in one place
    // whether a result comes through the instance or through the service's router.
    ServiceResultRouting::OnGameServiceItemResult(result);
}
void GameInstance::OnGameServiceStartStageResult(const service::StartStageResult& result) {
    ServiceResultRouting::OnGameServiceStartStageResult(result);
}
void GameInstance::OnGameServiceFinishRewardVideoResult(
    const service::FinishRewardVideoResult& result) {
    ServiceResultRouting::OnGameServiceFinishRewardVideoResult(result);
}
void GameInstance::OnGameServiceFinishStageResult(const service::FinishStageResult& result) {
    ServiceResultRouting::OnGameServiceFinishStageResult(result);
}
void GameInstance::OnGameServiceSetProfileNameResult(const service::PlayerResult& result) {
    ServiceResultRouting::OnGameServiceSetProfileNameResult(result);
}

// --- purchasing ---

void GameInstance::Purchase(const std::string& productId) {
    // Only logs: neither the purchase callback nor any result reaches the caller.
    Log::Warning("Store purchasing is not enabled; cannot buy \"" + productId + "\"");
}

void GameInstance::SetupPurchasing() {
    // Runs each time a full set of lists has arrived, not once per process, so anything added here
    // must tolerate being repeated.
    Log::Info("[IAP_INIT]: Initialized without purchasing");
}

}  // namespace vantorra::app
