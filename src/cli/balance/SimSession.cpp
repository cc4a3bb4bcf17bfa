// A simulated player's world, service, clock and battles.
#include "cli/balance/SimSession.h"

#include <algorithm>

#include "app/routing/ServiceResultRouting.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleHost.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "engine/Device.h"
#include "player/Player.h"
#include "player/PlayerStamina.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattleScene.h"
#include "service/GameServiceErrorCode.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::cli::balance {

using Routing = app::ServiceResultRouting;

int64_t SimulationStartTicks() {
    return engine::TicksFromDateTime(2026, 1, 5, 9, 0, 0);
}

bool IsStalled(const scenes::HeadlessBattleResult& result) {
    // Play leaves maxGameSeconds at its default, so the default-built options here hold the very
    // limit the battle ran under. A different limit set in Play would have to reach this test too.
    return result.outOfTurns || (result.started && !result.finished &&
                                 result.gameSeconds > scenes::HeadlessBattleOptions{}.maxGameSeconds);
}

SimSession::SimSession(Backend backend, const std::filesystem::path& dbPath, int64_t startTicks,
                       scenes::BattleViews views)
    : now_(startTicks) {
    // The player tables are process-wide, so records left by an earlier session would otherwise
    // show up in this one.
    player::ClearAllPlayerData();
    engine::GameObject* object = world_.CreateObject("GameService");
    // A scratch store: losing its last commits to a power cut costs nothing, waiting for the disk
    // on every commit would cost most of the run.
    if (backend == Backend::DocStore) {
        engine::DocStoreOptions options;
        options.durable = false;
        service_ =
            object->AddComponent<service::DocumentStoreGameService>(dbPath.string(), options);
    } else {
        service::SqliteOptions options;
        options.synchronous = service::SqliteSync::Normal;
        service_ = object->AddComponent<service::SQLiteGameService>(dbPath.string(), options);
    }
    // service_ is a raw pointer into this object, so the object has to outlive every scene change.
    world_.DontDestroyOnLoad(object);
    service_->SetPasswordCost(service::PasswordCost::Minimum());
    service::BaseGameService::SetCurrent(service_);
    service_->SetResultRouter(&Routing::Router());
    // Only once nothing above can throw: a clock reading a session that never came to be would
    // outlive it.
    engine::Device::SetClock([this] { return now_; });
    scenes::RegisterBattleScene(world_, views);
    // No dialogs: a refusal is kept for the outcome of the battle it stopped.
    battle::BattleHost::ShowErrorHandler() = [this](const std::string& error, auto) {
        lastError_ = error;
    };
}

SimSession::~SimSession() {
    // This handler and the clock both capture this, so both are taken down before the members they
    // read are gone. The current service is unset before the loop below destroys the object that
    // owns it.
    battle::BattleHost::ShowErrorHandler() = {};
    battle::BaseGamePlayManager::ResetRun();
    service::BaseGameService::SetCurrent(nullptr);
    // Walks a copy of the roots, so destroying one cannot disturb the iteration.
    for (const auto& root : std::vector(world_.Roots())) world_.DestroyImmediate(root.get());
    player::ClearAllPlayerData();
    engine::Device::ResetClock();
}

bool SimSession::NewGuest(const std::string& deviceId, std::string& error) {
    std::shared_ptr<player::Player> guest;
    // The callbacks write to locals by reference, and guest is read straight after the call, so
    // this relies on the service answering before it returns. A guest still null means the login
    // failed.
    service_->GuestLogin(
        deviceId, [&](auto result) { guest = result->player; },
        [&](const std::string& e) { error = e; });
    if (guest == nullptr) return false;
    player::ClearAllPlayerData();
    player::Player::SetCurrentPlayer(guest);
    // Must come before ReloadTables, which passes no token of its own when it asks the service to
    // validate the login.
    service_->SetPrefsLogin(guest->Id(), guest->LoginToken());
    ReloadTables();
    return true;
}

void SimSession::ReloadTables() {
    std::shared_ptr<player::Player> current;
    service_->ValidateLoginToken(false, [&](auto result) { current = result->player; });
    // A failed validation returns before anything is cleared, so the tables keep their previous
    // records.
    if (current == nullptr) return;
    player::ClearAllPlayerData();
    player::Player::SetCurrentPlayer(current);
    service_->GetItemList();
    service_->GetFormationList();
    service_->GetStaminaList();
    service_->GetCurrencyList();
    service_->GetUnlockItemList();
    service_->GetClearStageList();
}

BattleOutcome SimSession::Play(const data::BaseStage& stage, uint32_t seed,
                               std::shared_ptr<player::Player> helper) {
    BattleOutcome outcome;
    scenes::HeadlessBattleOptions options;
    options.seed = seed;
    options.helper = std::move(helper);
    options.policy = policy_;
    // An error left from an earlier battle could otherwise start the stamina wait below or end up
    // in this outcome's message.
    lastError_.clear();
    scenes::HeadlessBattleResult result = scenes::RunHeadlessBattle(world_, stage, options);
    // Waiting for stamina: each point needs the recovery time in full, counted from when the
    // service last saw it; the service counts what has come back when the player logs in.
    const data::Stamina& stamina = data::GameDatabase::Current()->stageStamina;
    // At most three waits, so four attempts in all; any refusal other than missing stamina ends
    // the loop at once.
    for (int wait = 0; recoverStamina_ && wait < 3 && !result.started &&
                       lastError_ == service::GameServiceErrorCode::NOT_ENOUGH_STAGE_STAMINA;
         ++wait) {
        std::shared_ptr<player::PlayerStamina> record = player::PlayerStamina::StageStamina();
        const int have = record != nullptr ? record->Amount() : 0;
        // At least one point, so the clock moves on even when the record shows enough. A stage
        // asking 5 with 2 in hand waits for 3; with a recoverDuration of 4 that is 12 recovery
        // units.
        const int64_t missing = std::max(1, stage.requireStamina - have);
        now_ += missing * std::max(stamina.recoverDuration, 1) *
                player::PlayerStamina::UnitMilliseconds(stamina.recoverUnit) *
                engine::kTicksPerMillisecond;
        ReloadTables();
        lastError_.clear();
        // The same options again, so the retry keeps the seed, helper and policy.
        result = scenes::RunHeadlessBattle(world_, stage, options);
    }
    outcome.played = result.started;
    outcome.won = result.won;
    outcome.stalled = IsStalled(result);
    outcome.outOfTurns = result.outOfTurns;
    outcome.turns = result.turns;
    outcome.rating = result.rating;
    outcome.deadCharacters = result.deadCharacters;
    outcome.gameSeconds = result.gameSeconds;
    // A stalled battle gets no error text; its flag alone tells.
    if (!result.started || (!result.finished && !outcome.stalled)) {
        outcome.error = result.error + (lastError_.empty() ? "" : ": " + lastError_);
    }
    // Multiplied before the cast, so fractions of a second still count: 2.5 seconds adds two and a
    // half times kTicksPerSecond.
    now_ += static_cast<int64_t>(result.gameSeconds * engine::kTicksPerSecond);
    return outcome;
}

}  // namespace vantorra::cli::balance
