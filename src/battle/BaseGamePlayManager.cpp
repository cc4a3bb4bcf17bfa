// The run, the stored battle options, combat texts and the service flows of a battle.
#include "battle/BaseGamePlayManager.h"

#include <random>
#include <set>

#include "battle/BaseCharacterEntity.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "data/Stage.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "service/BaseGameService.h"
#include "service/Consts.h"
#include "service/GameServiceErrorCode.h"

namespace vantorra::battle {

namespace {

// Carries a stage battle through its calls to the game service and decides which options, combat
// texts and result screens it uses. What must outlive a scene load sits in one record shared by
// the whole program, while the option caches and the ending flag belong to one manager. StartStage
// fills the record and loads the battle scene once the service has answered with a session;
// winning and giving up later name that session to finish it. Those answers arrive in callbacks,
// which hold an engine::Ref to the manager and look it up again before they touch it.
struct RunData {
    std::string session;
    const data::BaseStage* stage = nullptr;
    std::shared_ptr<player::Player> helper;
    // A pinned seed outlasts StartStage, while `seed` is the number in use. With 7 pinned, each
    // start sets `seed` to 7; with nothing pinned, each start draws a new one.
    std::optional<uint32_t> fixedSeed;
    uint32_t seed = 0;
    // Empty means that the manager's own option decides. The getters test whether a value is
    // present, not what it is, so a held false still forces auto play off.
    std::optional<bool> forcedAutoPlay;
    std::optional<bool> forcedSpeedMultiply;
    IBattleChoiceSource* choices = nullptr;
    float playbackSpeed = 1;
    std::optional<AutoPolicy> forcedAutoPolicy;
};

// Built on first use, so the static setters work before any manager exists. ResetRun assigns into
// this same object, so references handed out by BattleSession() or Helper() stay valid but then
// read the cleared values.
RunData& Run() {
    static RunData run;
    return run;
}

// StartStage is static and passes no manager, so its error is logged at each call; with a manager
// the message appears once per program run. Callers simply return on nullptr, and an `onError`
// they were given does not run.
service::BaseGameService* Service(BaseGamePlayManager* manager) {
    service::BaseGameService* service = service::BaseGameService::Current();
    if (service == nullptr) {
        if (manager != nullptr)
            manager->LogMissingOnce("Game Service");
        else
            engine::Log::Error("`Game Service` has not been set");
    }
    return service;
}

}  // namespace

const std::string& BaseGamePlayManager::BattleSession() {
    return Run().session;
}
const data::BaseStage* BaseGamePlayManager::PlayingStage() {
    return Run().stage;
}
const std::shared_ptr<player::Player>& BaseGamePlayManager::Helper() {
    return Run().helper;
}

// A given seed is written to both fields, so RunSeed() tells it at once, even if StartStage is
// never called. An empty one only lifts the pin: the last seed stays in use until the next
// StartStage draws another.
void BaseGamePlayManager::SetRunSeed(std::optional<uint32_t> seed) {
    Run().fixedSeed = seed;
    if (seed) Run().seed = *seed;
}

// The result holds a value even before a run starts, namely 0, so a caller can't use it to tell
// whether a seed was chosen.
std::optional<uint32_t> BaseGamePlayManager::RunSeed() {
    return Run().seed;
}

void BaseGamePlayManager::SetForcedAutoPlay(std::optional<bool> autoPlay) {
    Run().forcedAutoPlay = autoPlay;
}

void BaseGamePlayManager::SetForcedSpeedMultiply(std::optional<bool> speedMultiply) {
    Run().forcedSpeedMultiply = speedMultiply;
}

// The raw pointer is handed out as it is, so whoever sets a source has to pass nullptr here, or
// call ResetRun, before destroying it.
void BaseGamePlayManager::SetChoiceSource(IBattleChoiceSource* source) {
    Run().choices = source;
}

IBattleChoiceSource* BaseGamePlayManager::ChoiceSource() {
    return Run().choices;
}

void BaseGamePlayManager::SetPlaybackSpeed(float speed) {
    // Zero passes the test and holds the replay. A negative speed falls back to 1, and so does
    // NaN, since comparing it gives false.
    Run().playbackSpeed = speed >= 0 ? speed : 1;
}

float BaseGamePlayManager::PlaybackSpeed() {
    return Run().playbackSpeed;
}

void BaseGamePlayManager::SetForcedAutoPolicy(std::optional<AutoPolicy> policy) {
    Run().forcedAutoPolicy = policy;
}

// Besides the session, stage and helper, this lifts the forced options, the pinned seed and the
// choice source, and puts the playback speed back to 1. Options already cached in a living manager
// are not touched.
void BaseGamePlayManager::ResetRun() {
    Run() = RunData{};
}

// Stage, helper and seed are recorded before the service is asked, the session only when it
// agrees; until then BattleSession() still gives the previous one. The helper may be null.
// `onError` belongs to a refusal by the service and doesn't run when the stage or the service is
// missing.
void BaseGamePlayManager::StartStage(const data::BaseStage* data,
                                     std::shared_ptr<player::Player> helper, ErrorAction onError) {
    if (data == nullptr) {
        engine::Log::Warning("Battle: StartStage without a stage; nothing starts");
        return;
    }
    Run().stage = data;
    Run().helper = std::move(helper);
    // A run replays from its seed; a game started from the screens gets a fresh one each run.
    Run().seed = Run().fixedSeed ? *Run().fixedSeed : std::random_device{}();
    service::BaseGameService* service = Service(nullptr);
    if (service == nullptr) return;
    service->StartStage(
        data->Id(),
        [](std::shared_ptr<service::StartStageResult> result) {
            engine::Log::Info("StartStage  1");
            // The session has to be in the record before the scene loads, because the battle's
            // later service calls read it from there.
            Run().session = result->session;
            BattleHost::LoadBattleScene();
        },
        [onError = std::move(onError)](const std::string& error) {
            engine::Log::Info("StartStage  2");
            BattleHost::ShowError(error, onError);
        });
}

void BaseGamePlayManager::Restart(ErrorAction onError) {
    // The helper is copied into the parameter before StartStage moves it back into the same
    // record, so it isn't lost on the way. With a pinned seed the restart repeats the same seed;
    // otherwise it gets a new one. Before any run the stage is null and StartStage stops with its
    // warning.
    StartStage(Run().stage, Run().helper, std::move(onError));
}

// --- stored options ---

bool BaseGamePlayManager::IsAutoPlay() {
    // A forced value wins, then this manager's cache, then the settings. They are read once per
    // manager, so a change made to the stored key elsewhere goes unnoticed here. A missing key
    // reads as 0, which means off.
    if (Run().forcedAutoPlay) return *Run().forcedAutoPlay;
    if (!isAutoPlay_) isAutoPlay_ = engine::Settings::GetInt(service::Consts::KeyIsAutoPlay, 0) > 0;
    return *isAutoPlay_;
}

void BaseGamePlayManager::SetIsAutoPlay(bool value) {
    isAutoPlay_ = value;
    // While a value is forced, the change replaces the forced value and returns before the
    // settings are written, so the player's stored choice survives. The cache was set as well, so
    // this manager keeps the new value if the force is lifted later.
    if (Run().forcedAutoPlay) {
        Run().forcedAutoPlay = value;
        return;
    }
    engine::Settings::SetInt(service::Consts::KeyIsAutoPlay, value ? 1 : 0);
    engine::Settings::Save();
}

AutoPolicy BaseGamePlayManager::GetAutoPolicy() {
    // Same order as IsAutoPlay: forced, cached, stored. StoredAutoPolicy skips the first two.
    if (Run().forcedAutoPolicy) return *Run().forcedAutoPolicy;
    if (!autoPolicy_) autoPolicy_ = StoredAutoPolicy();
    return *autoPolicy_;
}

AutoPolicy BaseGamePlayManager::StoredAutoPolicy() {
    return AutoPolicyFromNumber(engine::Settings::GetInt(service::Consts::KeyAutoPolicy, 0));
}

// Writes the settings only. A manager that has already cached a policy keeps using its own;
// SetAutoPolicy is the call that changes both.
void BaseGamePlayManager::StoreAutoPolicy(AutoPolicy value) {
    engine::Settings::SetInt(service::Consts::KeyAutoPolicy, AutoPolicyNumber(value));
    engine::Settings::Save();
}

void BaseGamePlayManager::SetAutoPolicy(AutoPolicy value) {
    autoPolicy_ = value;
    // A forced policy is replaced in the run record alone, so tools that pick one leave the stored
    // number as it was.
    if (Run().forcedAutoPolicy) {
        Run().forcedAutoPolicy = value;
        return;
    }
    StoreAutoPolicy(value);
}

bool BaseGamePlayManager::IsSpeedMultiply() {
    if (Run().forcedSpeedMultiply) return *Run().forcedSpeedMultiply;
    if (!isSpeedMultiply_)
        isSpeedMultiply_ = engine::Settings::GetInt(service::Consts::KeyIsSpeedMultiply, 0) > 0;
    return *isSpeedMultiply_;
}

void BaseGamePlayManager::SetIsSpeedMultiply(bool value) {
    isSpeedMultiply_ = value;
    // As with auto play, a forced speed takes the change itself and keeps it out of the settings.
    if (Run().forcedSpeedMultiply) {
        Run().forcedSpeedMultiply = value;
        return;
    }
    engine::Settings::SetInt(service::Consts::KeyIsSpeedMultiply, value ? 1 : 0);
    engine::Settings::Save();
}

// Gives nullptr both when no stage is set and when the stage is another kind of BaseStage, so
// callers have to check.
const data::Stage* BaseGamePlayManager::CastedStage() const {
    return dynamic_cast<const data::Stage*>(Run().stage);
}

int BaseGamePlayManager::MaxWave() const {
    const data::Stage* stage = CastedStage();
    return stage != nullptr ? static_cast<int>(stage->waves.size()) : 0;
}

// With `viewsLeftOut` set nothing is recorded either, so a later battle that does have screens
// still reports the part.
void BaseGamePlayManager::LogMissingViewOnce(const std::string& part) {
    if (!viewsLeftOut) LogMissingOnce(part);
}

void BaseGamePlayManager::LogMissingOnce(const std::string& part) {
    // Once per run of the program: a balancing run of a hundred battles says it once, not a
    // hundred times.
    static std::set<std::string> reported;
    // `second` is false when the name was already in the set. The set is shared by all managers
    // and keyed by the text alone, so parts reported under one name give one warning between them.
    if (!reported.insert(part).second) return;
    engine::Log::Warning("`" + part + "` has not been set");
}

// --- combat texts ---

void BaseGamePlayManager::SpawnDamageText(int amount, const BaseCharacterEntity& character) {
    SpawnCombatText(combatDamageTemplate, amount, character);
}
void BaseGamePlayManager::SpawnCriticalText(int amount, const BaseCharacterEntity& character) {
    SpawnCombatText(combatCriticalTemplate, amount, character);
}
void BaseGamePlayManager::SpawnBlockText(int amount, const BaseCharacterEntity& character) {
    SpawnCombatText(combatBlockTemplate, amount, character);
}
void BaseGamePlayManager::SpawnHealText(int amount, const BaseCharacterEntity& character) {
    SpawnCombatText(combatHealTemplate, amount, character);
}
void BaseGamePlayManager::SpawnPoisonText(int amount, const BaseCharacterEntity& character) {
    SpawnCombatText(combatPoisonTemplate, amount, character);
}

void BaseGamePlayManager::SpawnMissText(const BaseCharacterEntity& character) {
    // SpawnCombatText has already set the amount to 0 when it returns, so ShowMiss must come after
    // it to have the last word on what the text shows.
    engine::GameObject* text = SpawnCombatText(combatMissTemplate, 0, character);
    if (text == nullptr) return;
    for (auto* component : text->GetComponentsInChildren<engine::Component>(true)) {
        if (auto* combatText = dynamic_cast<ICombatText*>(component)) combatText->ShowMiss();
    }
}

engine::GameObject* BaseGamePlayManager::SpawnCombatText(const engine::Prefab& combatText,
                                                         int amount,
                                                         const BaseCharacterEntity& character) {
    if (!combatText) {
        // The templates share this name, so after the first missing one the others are skipped
        // without a further warning.
        LogMissingViewOnce("Combat Text Template");
        return nullptr;
    }
    if (!combatTextContainer) {
        LogMissingViewOnce("combatTextContainer");
        return nullptr;
    }
    engine::GameObject* text = combatText.Instantiate(combatTextContainer.Get());
    text->SetLocalScale(engine::Vector3::One());
    // ICombatText is an interface beside the component type, so each component is cast to it;
    // those that don't implement it are passed over, and several in one template all get the
    // amount.
    for (auto* component : text->GetComponentsInChildren<engine::Component>(true)) {
        if (auto* amountText = dynamic_cast<ICombatText*>(component)) {
            amountText->Follow(character.BodyEffectContainer());
            amountText->SetAmount(amount);
        }
    }
    return text;
}

// --- flows ---

engine::Routine BaseGamePlayManager::WinGameRoutine() {
    // Set before the wait, so that IsEnding() is already true during the delay and not only once
    // the service has answered.
    isEnding_ = true;
    co_await engine::WaitSeconds(winGameDelay);
    WinGame();
}

engine::Routine BaseGamePlayManager::LoseGameRoutine(BattleLossReason reason) {
    isEnding_ = true;
    lossReason_ = reason;
    // Counted and announced before the delay, so observers hear of the loss even if a revive
    // follows. Nothing is sent to the service here: the session is left for Revive, Giveup or
    // Restart to deal with.
    const int dead = CountDeadCharacters();
    BattleEvents::Emit([&](BattleObserver& o) { o.OnLoss(dead, reason); });
    co_await engine::WaitSeconds(loseGameDelay);
    if (IBattlePanel* lose = uiLose.Get())
        lose->Show();
    else
        LogMissingViewOnce("uiLose");
}

// Also the way back in after a failed finish, so the turns may be reported more than once for the
// same session.
void BaseGamePlayManager::WinGame() {
    service::BaseGameService* service = Service(this);
    if (service == nullptr) return;
    const int turns = TurnsTaken();
    if (turns <= 0) {
        FinishWin();
        return;
    }
    // The turns go first, so that the finish can judge the stage's turn goals. A refused report
    // only leaves those goals unmet; the win itself is finished either way.
    engine::Ref<BaseGamePlayManager> self(this);
    // Both answers to the report lead here. If the manager is gone by then, no finish is sent.
    auto finish = [self] {
        if (auto* manager = self.Get()) manager->FinishWin();
    };
    service->ReportStageTurns(
        Run().session, turns, [finish](std::shared_ptr<service::GameServiceResult>) { finish(); },
        [finish](const std::string&) { finish(); });
}

void BaseGamePlayManager::FinishWin() {
    service::BaseGameService* service = Service(this);
    if (service == nullptr) return;
    // Taken once and captured by value, so observers are told the same count that the service
    // received.
    const int dead = CountDeadCharacters();
    engine::Ref<BaseGamePlayManager> self(this);
    service->FinishStage(
        Run().session, service::BaseGameService::BATTLE_RESULT_WIN, dead,
        [self, dead](std::shared_ptr<service::FinishStageResult> result) {
            BaseGamePlayManager* manager = self.Get();
            // Comes before the null check on purpose of order: a win the service has granted is
            // announced even when the battle's manager no longer exists.
            BattleEvents::Emit([&](BattleObserver& o) { o.OnWin(*result, dead); });
            if (manager == nullptr) return;
            manager->isEnding_ = true;
            // The battle may have run at another time scale; the result screens get the normal
            // pace.
            manager->GetWorld().SetTimeScale(1);
            if (IWinScreen* win = manager->uiWin.Get())
                win->SetData(result);
            else
                manager->LogMissingViewOnce("uiWin");
            const std::shared_ptr<player::Player>& helper = Run().helper;
            IFriendRequestView* friendRequest = manager->uiFriendRequest.Get();
            if (friendRequest != nullptr && helper != nullptr && friendRequest->Offers(*helper)) {
                friendRequest->SetData(helper);
                // Removing the listener under the same owner and name before adding it keeps a
                // repeated finish from leaving two of them.
                friendRequest->OnFriendRequestSuccess().Remove(manager, "HideFriendRequest");
                friendRequest->OnFriendRequestSuccess().Add(manager, "HideFriendRequest", [self] {
                    if (auto* m = self.Get(); m != nullptr && m->uiFriendRequest)
                        m->uiFriendRequest.Get()->Hide();
                });
                friendRequest->OnHidePanel().Remove(manager, "ShowWinAfterFriendRequest");
                // The win screen already has its data but waits for the request panel to hide, so
                // the two aren't opened together.
                friendRequest->OnHidePanel().Add(manager, "ShowWinAfterFriendRequest", [self] {
                    if (auto* m = self.Get()) m->ShowWinScreen();
                });
                friendRequest->Show();
            } else {
                manager->ShowWinScreen();
            }
        },
        [self](const std::string& error) {
            // A session the service no longer holds (a refused restart closed it) can never be
            // finished: sending it again would hold the player here for good, so the way is home.
            if (error == service::GameServiceErrorCode::INVALID_BATTLE_SESSION) {
                BattleHost::ShowError(error, [] { BattleHost::GoToManageScene(); });
                return;
            }
            // Dismissing the dialog sends the finish again, until it goes through.
            BattleHost::ShowError(error, [self] {
                if (auto* manager = self.Get()) manager->WinGame();
            });
        });
}

// Silent without a win screen, because FinishWin has already reported it as missing.
void BaseGamePlayManager::ShowWinScreen() {
    if (IWinScreen* win = uiWin.Get()) win->Show();
}

// The battle resumes only through OnRevive after the service has agreed; a refusal leaves the
// ending flag as it is and shows the error before `onError`.
void BaseGamePlayManager::Revive(ErrorAction onError) {
    service::BaseGameService* service = Service(this);
    if (service == nullptr) return;
    engine::Ref<BaseGamePlayManager> self(this);
    service->ReviveCharacters(
        [self](std::shared_ptr<service::CurrencyResult>) {
            if (auto* manager = self.Get()) manager->OnRevive();
        },
        [onError](const std::string& error) { BattleHost::ShowError(error, onError); });
}

// An override has to call this or clear the flag itself, or IsEnding() stays true after the
// revive.
void BaseGamePlayManager::OnRevive() {
    isEnding_ = false;
}

void BaseGamePlayManager::Giveup() {
    service::BaseGameService* service = Service(this);
    if (service == nullptr) return;
    const int dead = CountDeadCharacters();
    engine::Ref<BaseGamePlayManager> self(this);
    // Paused, the battle stands at time scale 0; home runs at the normal pace.
    auto leave = [self] {
        if (auto* manager = self.Get()) {
            manager->isEnding_ = true;
            manager->GetWorld().SetTimeScale(1);
        }
    };
    service->FinishStage(
        Run().session, service::BaseGameService::BATTLE_RESULT_LOSE, dead,
        [leave, dead](std::shared_ptr<service::FinishStageResult> result) {
            BattleEvents::Emit([&](BattleObserver& o) { o.OnGiveUp(*result, dead); });
            // Run before the scene change, while the manager can still be there to have its time
            // scale restored. A refused give-up takes the same step but emits no OnGiveUp, as
            // there is no result to pass on.
            leave();
            BattleHost::GoToManageScene();
        },
        // Staying would leave the player nothing to press: a restart that was refused has
        // already closed the session this give-up names.
        [leave](const std::string& error) {
            leave();
            BattleHost::ShowError(error, [] { BattleHost::GoToManageScene(); });
        });
}

void BaseGamePlayManager::RewardVideo(ErrorAction onError) {
    service::BaseGameService* service = Service(this);
    if (service == nullptr) return;
    service->RewardVideo2(
        [](std::shared_ptr<service::CurrencyResult>) {},
        [onError](const std::string& error) { BattleHost::ShowError(error, onError); });
}

void BaseGamePlayManager::OnRewardVideo() {
    engine::Log::Info("Base Reward Video");
}

}  // namespace vantorra::battle
