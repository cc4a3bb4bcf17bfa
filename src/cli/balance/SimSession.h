// One simulated player's world: the battle scene, a game service over a scratch store of its own
// and a simulated clock, so stamina is spent and recovered exactly as the service's rules say
// while no time passes. `vantorra balance` plays every battle through one of these; the player's
// choices between battles are SimPlayer.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/HeadlessBattle.h"

namespace vantorra::data {
class BaseStage;
}
namespace vantorra::player {
class Player;
}
namespace vantorra::service {
class RulesGameService;
}

namespace vantorra::cli::balance {

enum class Backend { Sqlite, DocStore };

// Where the clock of every simulation starts: a fixed moment, so the stored times (and with them
// stamina) never depend on when the tool runs.
int64_t SimulationStartTicks();

struct BattleOutcome {
    bool played = false;
    bool won = false;
    bool stalled = false;
    // Lost because the turn limit ran out with both sides standing.
    bool outOfTurns = false;
    int turns = 0;
    int rating = 0;
    int deadCharacters = 0;
    double gameSeconds = 0;
    // Why the battle was not played or did not end.
    std::string error;
};

// The battle hit a limit that ends a battle which runs on and on: the content's turn limit (a loss
// the battle reports) or, should a battle stop taking turns at all, HeadlessBattle's game-time
// safety limit.
bool IsStalled(const scenes::HeadlessBattleResult& result);

class SimSession {
public:
    // Opens (creates) the store at dbPath and points the process-wide service, database clock and
    // tables at this session. One session at a time per process. Throws when the store cannot be
    // opened.
    // `views` Shown builds the battle with its screens, for a battle someone watches (a replay
    // shown by `play --replay`); the simulations leave them out.
    SimSession(Backend backend, const std::filesystem::path& dbPath,
               int64_t startTicks = SimulationStartTicks(),
               scenes::BattleViews views = scenes::BattleViews::Left);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    service::RulesGameService& Service() { return *service_; }
    engine::World& World() { return world_; }

    // A new guest (the start team, fresh currencies and stamina) becomes the current player with
    // its tables loaded. False (with the service's error) when the login fails.
    bool NewGuest(const std::string& deviceId, std::string& error);
    // Empties the player tables and loads the current player's records again, so they show the
    // store exactly (deleted items included).
    void ReloadTables();

    // One battle on auto play, seeded. Short of stamina, the clock moves on until enough has
    // recovered; the battle's own game time passes on the clock too.
    BattleOutcome Play(const data::BaseStage& stage, uint32_t seed,
                       std::shared_ptr<player::Player> helper = nullptr);

    // Off: a battle short of stamina is not played (the outcome says why).
    void SetRecoverStamina(bool recover) { recoverStamina_ = recover; }
    // How the party chooses on auto play (random unless set).
    void SetPolicy(battle::AutoPolicy policy) { policy_ = policy; }

    int64_t NowTicks() const { return now_; }
    void AdvanceClock(int64_t ticks) { now_ += ticks; }

private:
    engine::World world_;
    service::RulesGameService* service_ = nullptr;
    std::string lastError_;
    int64_t now_ = 0;
    bool recoverStamina_ = true;
    battle::AutoPolicy policy_ = battle::AutoPolicy::Random;
};

}  // namespace vantorra::cli::balance
