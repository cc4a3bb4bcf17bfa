// GamePlayManager: the turn-based battle of one stage in the battle scene: formations and waves,
// whose turn it is by time count, the party's choices (ChooseAction) or auto play, and the end of
// the battle. It reads no input and makes no view: the battle screens turn taps into choices and
// listen to BattleEvents.
#pragma once

#include <string>
#include <vector>

#include "battle/BaseGamePlayManager.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace vantorra::battle {

class CharacterEntity;
class EnvironmentManager;
class GamePlayFormation;

class GamePlayManager final : public BaseGamePlayManager {
public:
    static GamePlayManager* Singleton();

    // --- authored ---
    engine::Ref<GamePlayFormation> playerFormation;
    engine::Ref<GamePlayFormation> foeFormation;
    engine::Ref<EnvironmentManager> environmentManager;
    engine::Ref<engine::GameObject> mapCenter;
    float spawnOffset = 5;
    float formationMoveSpeed = 5;
    float doActionMoveSpeed = 8;
    float actionDoneMoveSpeed = 10;
    float beforeMoveToNextWaveDelay = 2;
    float moveToNextWaveDelay = 1;
    engine::Ref<engine::GameObject> uiCharacterStatsContainer;
    engine::Prefab uiCharacterStatsTemplate;
    ScreenRef<IBattlePanel> uiCharacterActionManager;

    // --- state ---
    CharacterEntity* ActiveCharacter() const;
    int CurrentWave() const { return currentWave_; }
    // Turns started in this battle (for the event log and the balancing tool).
    int TurnCount() const { return turnCount_; }
    // The content's maxBattleTurns (300 without a database): turns the battle may take, counted
    // afresh after a revive, before it is lost.
    static int MaxBattleTurns();
    engine::Vector3 MapCenterPosition() const;
    // Every draw of the battle (actions, targets, hits, buffs, random foe groups) comes from here,
    // seeded with the run's seed when the battle starts: the service's loot and drops draw from
    // their own generator, so neither shifts the other.
    engine::RandomGenerator& BattleRandom() { return random_; }

    // The one way in for the player's choice of action (CharacterEntity::ACTION_ATTACK or a
    // skill index) and target (its event-log label, "F2"; "-" for an action without one) for
    // the party's waiting character. False, changing nothing but the action, when it is refused.
    bool ChooseAction(int action, const std::string& target);
    // Auto play's choice for the party's waiting character, through ChooseAction.
    void AutoChoose(CharacterEntity& character);
    // Auto play's own generator starts from the battle's seed, apart from the rules' draws.
    static uint32_t AutoPlaySeed(uint32_t seed);
    // The character standing under an event-log label ("P0", "F2"), or nullptr.
    CharacterEntity* FindCharacter(const std::string& label) const;

    void NewTurn();
    void NotifyEndAction(CharacterEntity& character);
    void ShowTargetScopesOrDoAction(CharacterEntity& character);
    // The living characters of the character's own formation / of the other one, in slot order.
    static std::vector<CharacterEntity*> GetAllies(const CharacterEntity* character);
    static std::vector<CharacterEntity*> GetFoes(const CharacterEntity* character);
    void NextWave();
    engine::Routine MoveToNextWave();
    engine::Routine StartGame();
    void SetupEnvironment();
    int CountDeadCharacters() const override;
    int TurnsTaken() const override { return turnCount_; }
    void OnRevive() override;
    void OnRewardVideo() override;

    ~GamePlayManager() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EndOfBattleOrNextTurn();

    engine::Ref<CharacterEntity> activeCharacter_;
    int currentWave_ = 0;
    int turnCount_ = 0;
    // TurnCount() when the turn limit started counting: the battle's start or the last revive.
    int turnLimitFrom_ = 0;
    engine::RandomGenerator random_;
    engine::RandomGenerator autoPlayRandom_;
};

}  // namespace vantorra::battle
