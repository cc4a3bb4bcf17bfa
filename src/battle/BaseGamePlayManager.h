// BaseGamePlayManager: what a stage battle needs apart from its turn rule: the current run
// (session, stage, helper, seed), combat texts, the stored battle options, and the win, lose,
// revive, give-up and restart flows through the game service. The turn rule is GamePlayManager.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleChoices.h"
#include "battle/AutoPolicy.h"
#include "battle/BattleEvents.h"
#include "battle/BattleScreens.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"

namespace vantorra::data {
class BaseStage;
class Stage;
}  // namespace vantorra::data
namespace vantorra::player {
class Player;
}

namespace vantorra::battle {

class BaseCharacterEntity;

class BaseGamePlayManager : public engine::Component {
public:
    using ErrorAction = std::function<void()>;

    // --- the run, kept across scene loads ---
    static const std::string& BattleSession();
    static const data::BaseStage* PlayingStage();
    static const std::shared_ptr<player::Player>& Helper();
    // Starts a run: a battle session from the service (stamina is spent), then the battle scene.
    // A refused start shows the error; `onError` runs once it is dismissed.
    static void StartStage(const data::BaseStage* data, std::shared_ptr<player::Player> helper,
                           ErrorAction onError = {});
    // The seed the next battles draw from: each battle seeds the gameplay generator with it when
    // it starts. Without one, StartStage picks a fresh seed per run (and RunSeed() tells it).
    static void SetRunSeed(std::optional<uint32_t> seed);
    static std::optional<uint32_t> RunSeed();
    // Headless runs play on auto without touching the player's stored option.
    static void SetForcedAutoPlay(std::optional<bool> autoPlay);
    // The same for double speed (the balancing tool and the bench run at either speed).
    static void SetForcedSpeedMultiply(std::optional<bool> speedMultiply);
    // A replay's choices for the party's turns (not owned; nullptr: the menu or auto play).
    static void SetChoiceSource(IBattleChoiceSource* source);
    static IBattleChoiceSource* ChoiceSource();
    // How fast a replay is shown (1, 2, 4; 0 holds it): multiplies the battle's time scale.
    // Time passes in the same steps at every speed, so the battle stays the same.
    static void SetPlaybackSpeed(float speed);
    static float PlaybackSpeed();
    // The same for the auto policy (the tools pick one; a battle without one reads the stored).
    static void SetForcedAutoPolicy(std::optional<AutoPolicy> policy);
    // Clears the run data (tests, tools).
    static void ResetRun();

    // --- authored ---
    engine::Ref<engine::GameObject> combatTextContainer;
    engine::Prefab combatDamageTemplate, combatCriticalTemplate, combatBlockTemplate,
        combatHealTemplate, combatPoisonTemplate, combatMissTemplate;
    ScreenRef<IWinScreen> uiWin;
    ScreenRef<IBattlePanel> uiLose;
    ScreenRef<IBattlePanel> uiPauseGame;
    ScreenRef<IFriendRequestView> uiFriendRequest;
    float winGameDelay = 2;
    float loseGameDelay = 2;

    // --- stored options ---
    bool IsAutoPlay();
    void SetIsAutoPlay(bool value);
    bool IsSpeedMultiply();
    void SetIsSpeedMultiply(bool value);
    // How auto play chooses for the party; stored as a number beside the auto-play switch.
    AutoPolicy GetAutoPolicy();
    void SetAutoPolicy(AutoPolicy value);
    // The stored policy itself, for the settings outside battle (no battle's cache, no forcing).
    static AutoPolicy StoredAutoPolicy();
    static void StoreAutoPolicy(AutoPolicy value);
    bool IsEnding() const { return isEnding_; }
    // Why the last loss of this battle came (the lose screen says so).
    BattleLossReason LossReason() const { return lossReason_; }

    const data::Stage* CastedStage() const;
    int MaxWave() const;

    // --- combat texts ---
    void SpawnDamageText(int amount, const BaseCharacterEntity& character);
    void SpawnCriticalText(int amount, const BaseCharacterEntity& character);
    void SpawnBlockText(int amount, const BaseCharacterEntity& character);
    void SpawnHealText(int amount, const BaseCharacterEntity& character);
    void SpawnPoisonText(int amount, const BaseCharacterEntity& character);
    void SpawnMissText(const BaseCharacterEntity& character);
    engine::GameObject* SpawnCombatText(const engine::Prefab& combatText, int amount,
                                        const BaseCharacterEntity& character);

    // --- flows ---
    // A refused restart shows the error, then `onError` (the screen that asked shows again).
    void Restart(ErrorAction onError = {});
    engine::Routine WinGameRoutine();
    engine::Routine LoseGameRoutine(BattleLossReason reason = BattleLossReason::PartyDefeated);
    virtual void WinGame();
    // The finish call of a win, once its turns are reported.
    void FinishWin();
    virtual void Revive(ErrorAction onError = {});
    virtual void RewardVideo(ErrorAction onError = {});
    // Ends on the manage scene whatever the service answers: a refusal (a session already gone)
    // is shown first, then home, so a lost battle can always be left.
    void Giveup();
    virtual void OnRevive();
    virtual void OnRewardVideo();
    virtual int CountDeadCharacters() const = 0;
    // The turns the battle has taken, which a win reports for the stage's turn goals; 0: none
    // counted.
    virtual int TurnsTaken() const { return 0; }

    // A missing authored part is reported once, then skipped quietly.
    void LogMissingOnce(const std::string& part);
    // The same for a part of the screens (a view, a template, a container), which a battle
    // built without its screens on purpose (a headless simulation) lacks without a word.
    void LogMissingViewOnce(const std::string& part);
    bool viewsLeftOut = false;

protected:
    void ShowWinScreen();

    bool isEnding_ = false;
    bool isAutoPlayDirty_ = false;
    BattleLossReason lossReason_ = BattleLossReason::PartyDefeated;

private:
    std::optional<bool> isAutoPlay_;
    std::optional<bool> isSpeedMultiply_;
    std::optional<AutoPolicy> autoPolicy_;
};

}  // namespace vantorra::battle
