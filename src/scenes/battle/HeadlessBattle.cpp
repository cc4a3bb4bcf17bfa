// One battle on the virtual clock, from the service's stage start to its finish.
#include "scenes/battle/HeadlessBattle.h"

#include "battle/BattleEvents.h"
#include "battle/GamePlayManager.h"
#include "data/BaseStage.h"
#include "engine/StopSignal.h"
#include "engine/World.h"
#include "player/Player.h"
#include "service/GameServiceResult.h"

namespace vantorra::scenes {

namespace {

// Plays one battle to its end by ticking the world by hand and gathers the outcome through an
// observer. RunHeadlessBattle registers a Watcher, forces seed, auto play, speed and policy on the
// manager, starts the stage and ticks until the Watcher reads finished. A win or a give-up sets
// that flag; a loss is only recorded, and the loop answers it with a give-up. The Watcher lives on
// the stack and the forced settings outlast the call, so both return paths remove the one and
// reset the others.
class Watcher final : public battle::BattleObserver {
public:
    void OnWin(const service::FinishStageResult& result, int dead) override {
        finished = true;
        won = true;
        rating = result.rating;
        deadCharacters = dead;
    }
    void OnLoss(int dead, battle::BattleLossReason reason) override {
        lost = true;
        lossReason = reason;
        deadCharacters = dead;
    }
    void OnGiveUp(const service::FinishStageResult& result, int dead) override {
        finished = true;
        rating = result.rating;
        deadCharacters = dead;
    }
    bool finished = false, won = false, lost = false;
    // Means something only while lost is true, which is why outOfTurns tests both.
    battle::BattleLossReason lossReason = battle::BattleLossReason::PartyDefeated;
    int rating = 0, deadCharacters = 0;
};

}  // namespace

HeadlessBattleResult RunHeadlessBattle(engine::World& world, const data::BaseStage& stage,
                                       const HeadlessBattleOptions& options) {
    using Manager = battle::BaseGamePlayManager;
    HeadlessBattleResult result;
    Watcher watcher;
    battle::BattleEvents::Add(&watcher);
    Manager::SetRunSeed(options.seed);
    Manager::SetForcedAutoPlay(true);
    Manager::SetForcedSpeedMultiply(options.doubleSpeed);
    Manager::SetForcedAutoPolicy(options.policy);

    std::string startError;
    // StartStage's return value is not used here, so a changed session id is the sign that the
    // start was accepted.
    const std::string sessionBefore = Manager::BattleSession();
    Manager::StartStage(&stage, options.helper);
    // The service answers inside the call; a new session means the scene load is on its way.
    if (Manager::BattleSession() == sessionBefore) {
        result.error = "the stage did not start";
        battle::BattleEvents::Remove(&watcher);
        Manager::SetForcedAutoPlay(std::nullopt);
        Manager::SetForcedSpeedMultiply(std::nullopt);
        Manager::SetForcedAutoPolicy(std::nullopt);
        return result;
    }
    result.started = true;
    // The world's clock may already have run, so the time limit and gameSeconds are measured from
    // here.
    const double start = world.Time().time;
    bool gaveUp = false;
    while (!watcher.finished) {
        if (engine::StopRequested()) {
            result.error = "the battle was stopped";
            break;
        }
        world.Tick(options.frameSeconds);
        ++result.frames;
        battle::GamePlayManager* manager = battle::GamePlayManager::Singleton();
        // The give-up waits until the manager reports that the battle is ending and game time has
        // moved since the start, and gaveUp keeps it from being sent twice.
        if (watcher.lost && !gaveUp && manager != nullptr && manager->IsEnding() &&
            world.Time().time - start > 0) {
            gaveUp = true;
            manager->Giveup();
        }
        if (world.Time().time - start > options.maxGameSeconds) {
            result.error = "the battle did not end within " +
                           std::to_string(options.maxGameSeconds) + " game seconds";
            break;
        }
        // OnGiveUp has to arrive before Giveup returns: a battle still unfinished at this point
        // ends the loop with an error instead of ticking on to the time limit.
        if (gaveUp && !watcher.finished) {
            result.error = "giving up the lost battle failed (see the log)";
            break;
        }
    }
    // Also reached after a break, so a stopped or timed-out battle still reports its frames, time
    // and turns beside the error.
    result.finished = watcher.finished;
    result.won = watcher.won;
    result.outOfTurns = watcher.lost && watcher.lossReason == battle::BattleLossReason::OutOfTurns;
    result.rating = watcher.rating;
    result.deadCharacters = watcher.deadCharacters;
    result.gameSeconds = world.Time().time - start;
    if (battle::GamePlayManager* manager = battle::GamePlayManager::Singleton())
        result.turns = manager->TurnCount();
    battle::BattleEvents::Remove(&watcher);
    Manager::SetForcedAutoPlay(std::nullopt);
    Manager::SetForcedSpeedMultiply(std::nullopt);
    Manager::SetForcedAutoPolicy(std::nullopt);
    return result;
}

}  // namespace vantorra::scenes
