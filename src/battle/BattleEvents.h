// What happens in a battle, told to whoever listens: an observer interface that the characters,
// buffs and the manager report to, the process-wide list of observers, and the JSON-lines log
// that `vantorra battle --events` writes (one object per line, "event" first).
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vantorra::service {
struct FinishStageResult;
}

namespace vantorra::battle {

struct BattleChoice;
class BaseCharacterBuff;
class BaseCharacterEntity;
class CharacterBuff;
class CharacterEntity;
class GamePlayManager;

enum class BuffRemoveReason { Expired, Replaced, Death, NotKept, Cleansed };
std::string_view BuffRemoveReasonName(BuffRemoveReason reason);

// Why a battle was lost: the party fell, or the battle ran out of turns (content's
// maxBattleTurns) with both sides still standing.
enum class BattleLossReason { PartyDefeated, OutOfTurns };
// "party_defeated", "out_of_turns": the event log's words.
std::string_view BattleLossReasonName(BattleLossReason reason);

class BattleObserver {
public:
    virtual ~BattleObserver() = default;
    virtual void OnBattleStart(const GamePlayManager&) {}
    // A character was set into its formation's slot (a wave's foe, the party, the helper): the
    // views that hang on a character (its stats view) attach to it here. Not in the event log.
    virtual void OnCharacterPlaced(CharacterEntity&) {}
    virtual void OnWaveStart(const GamePlayManager&, int /*wave*/) {}
    // After the time counts of the pick (the manager's formations hold them all).
    virtual void OnTurn(const GamePlayManager&, const CharacterEntity& /*actor*/, int /*turn*/) {}
    // The chosen action and target, as the action starts.
    virtual void OnAction(const CharacterEntity& /*actor*/) {}
    // A party member's choice as GamePlayManager::ChooseAction took it (before OnAction); auto
    // play's choices come this way too. Not in the event log: a replay keeps them.
    virtual void OnChoice(const BattleChoice&) {}
    virtual void OnHit(const CharacterEntity* /*attacker*/, const BaseCharacterEntity& /*target*/,
                       int /*damage*/, bool /*critical*/, bool /*blocked*/) {}
    virtual void OnMiss(const CharacterEntity* /*attacker*/,
                        const BaseCharacterEntity& /*target*/) {}
    // A buff's tick: a positive amount heals, a negative one poisons.
    virtual void OnBuffTick(const CharacterBuff&, int /*amount*/) {}
    virtual void OnBuffApplied(const BaseCharacterBuff&) {}
    virtual void OnBuffRemoved(const BaseCharacterBuff&, BuffRemoveReason) {}
    virtual void OnDeath(const BaseCharacterEntity&) {}
    // A stunned character's turn passes without an action (after its turn's buff ticks).
    virtual void OnStunned(const CharacterEntity&) {}
    virtual void OnRevive(const GamePlayManager&) {}
    virtual void OnWin(const service::FinishStageResult&, int /*deadCharacters*/) {}
    // The battle is lost (the last party member fell, or the turns ran out); the lose screen
    // comes next.
    virtual void OnLoss(int /*deadCharacters*/, BattleLossReason) {}
    virtual void OnGiveUp(const service::FinishStageResult&, int /*deadCharacters*/) {}
};

class BattleEvents {
public:
    // Observers are not owned; remove one before it goes away.
    static void Add(BattleObserver* observer);
    static void Remove(BattleObserver* observer);
    static bool Any() { return !List().empty(); }

    template <class F>
    static void Emit(F&& call) {
        if (List().empty()) return;
        const auto snapshot = List();
        for (BattleObserver* observer : snapshot) call(*observer);
    }

private:
    static std::vector<BattleObserver*>& List();
};

// "P0".."P4" for the party's slots (the helper's is "P5"), "F0".. for the foes'; "-" for nobody.
std::string CharacterLabel(const BaseCharacterEntity* character);

// Writes each event as one JSON line:
//   {"event":"turn","turn":3,"actor":"P1","timeCounts":{"P0":28,"P1":45,"F0":0}}
//   {"event":"hit","attacker":"P1","target":"F0","damage":37,"critical":false,"blocked":false,"hp":63}
//   {"event":"stunned","character":"F0"}                  (its turn passes without an action)
//   {"event":"buff_removed",...,"reason":"cleansed"}       (taken off by another buff's cleanse)
// Nothing random about ids or clocks goes in (no session id), so two runs with the same seed
// write the same bytes.
class BattleEventLog final : public BattleObserver {
public:
    explicit BattleEventLog(std::ostream& out) : out_(out) {}

    void OnBattleStart(const GamePlayManager& manager) override;
    void OnWaveStart(const GamePlayManager& manager, int wave) override;
    void OnTurn(const GamePlayManager& manager, const CharacterEntity& actor, int turn) override;
    void OnAction(const CharacterEntity& actor) override;
    void OnHit(const CharacterEntity* attacker, const BaseCharacterEntity& target, int damage,
               bool critical, bool blocked) override;
    void OnMiss(const CharacterEntity* attacker, const BaseCharacterEntity& target) override;
    void OnBuffTick(const CharacterBuff& buff, int amount) override;
    void OnBuffApplied(const BaseCharacterBuff& buff) override;
    void OnBuffRemoved(const BaseCharacterBuff& buff, BuffRemoveReason reason) override;
    void OnDeath(const BaseCharacterEntity& character) override;
    void OnStunned(const CharacterEntity& character) override;
    void OnRevive(const GamePlayManager& manager) override;
    void OnWin(const service::FinishStageResult& result, int deadCharacters) override;
    void OnLoss(int deadCharacters, BattleLossReason reason) override;
    void OnGiveUp(const service::FinishStageResult& result, int deadCharacters) override;

    size_t Lines() const { return lines_; }

private:
    void Write(const std::string& line);
    std::ostream& out_;
    size_t lines_ = 0;
};

}  // namespace vantorra::battle
