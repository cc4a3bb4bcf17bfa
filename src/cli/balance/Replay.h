// A battle kept to be played again: the content pack's hash, the stage, the seed, the team as it
// went in, the store whose rules paid out, auto play, the party's choices turn by turn and the
// event log it gave. Recorded by `play --record` (and into the data directory's
// last-battle.replay.json), checked by `vantorra battle --replay`, shown by `play --replay`.
// A battle is its rules alone, so re-running the same pack, team, seed and choices must give the
// same events; the choices are taken where the rules take them (GamePlayManager::ChooseAction).
//
//   {"version": 1, "pack": "<hash>", "stage": "STAGE_1_3", "seed": 4, "backend": "sqlite",
//    "autoPlay": false,
//    "team": {"slots": [{"position": 0, "hero": {"id": "AERIN", "exp": 120,
//                        "equipment": [{"id": "IRON_SWORD", "exp": 0, "position": "WEAPON"}]}},
//                       {"position": 1}],
//             "helper": {"id": "KESTREL", "exp": 40}},
//    "choices": [{"turn": 1, "actor": "P0", "action": -100, "target": "F2"}],
//    "events": ["{\"event\":\"battle_start\",...}", ...]}
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleChoices.h"
#include "battle/BattleEvents.h"
#include "cli/balance/SimSession.h"

namespace vantorra::data {
class GameDatabase;
}

namespace vantorra::cli::balance {

inline constexpr int kReplayVersion = 1;
// The name of the last battle kept in the data directory.
inline constexpr const char* kLastBattleReplay = "last-battle.replay.json";

struct ReplayItem {
    std::string id;  // the definition's id
    int exp = 0;
    std::string position;  // where a piece of equipment is worn
};

struct ReplaySlot {
    int position = 0;
    std::optional<ReplayItem> hero;
    std::vector<ReplayItem> equipment;
};

struct Replay {
    int version = kReplayVersion;
    std::string pack;
    std::string stage;
    uint32_t seed = 0;
    Backend backend = Backend::Sqlite;
    bool autoPlay = false;
    std::vector<ReplaySlot> slots;
    std::optional<ReplayItem> helper;
    std::vector<battle::BattleChoice> choices;
    std::vector<std::string> events;
};

// The loaded pack's hash: BLAKE2b (128 bits, hex) of its JSON export (`content export-json`'s
// lines in their order), so it follows what the pack defines, not how its files are laid out.
std::string PackHash(const data::GameDatabase& database);

std::string ReplayText(const Replay& replay);
// Field by field, against the loaded content; false with one message naming the field. A replay
// of another pack is refused with CheckPack's message.
bool ParseReplay(const std::string& text, const data::GameDatabase& database, Replay& replay,
                 std::string& error);
// A regular file of at most a few megabytes (engine::ReadRegularFile), then ParseReplay.
bool ReadReplayFile(const std::filesystem::path& path, const data::GameDatabase& database,
                    Replay& replay, std::string& error);
// "" when the replay was recorded with this pack, else the refusal naming both hashes.
std::string CheckPack(const Replay& replay, const data::GameDatabase& database);

// Records every battle of the run from its start to its first end (a win or a loss): the team
// from the player tables as it goes in, the choices, the event lines. Each finished recording is
// handed to `onRecorded`. Listens for as long as it lives.
class ReplayRecorder final : public battle::BattleObserver {
public:
    // The pack's hash is taken as each battle starts (a maker's pack may be reloaded between).
    ReplayRecorder(Backend backend, std::function<void(const Replay&)> onRecorded);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void OnBattleStart(const battle::GamePlayManager& manager) override;
    void OnWaveStart(const battle::GamePlayManager& manager, int wave) override;
    void OnTurn(const battle::GamePlayManager& manager, const battle::CharacterEntity& actor,
                int turn) override;
    void OnChoice(const battle::BattleChoice& choice) override;
    void OnAction(const battle::CharacterEntity& actor) override;
    void OnHit(const battle::CharacterEntity* attacker, const battle::BaseCharacterEntity& target,
               int damage, bool critical, bool blocked) override;
    void OnMiss(const battle::CharacterEntity* attacker,
                const battle::BaseCharacterEntity& target) override;
    void OnBuffTick(const battle::CharacterBuff& buff, int amount) override;
    void OnBuffApplied(const battle::BaseCharacterBuff& buff) override;
    void OnBuffRemoved(const battle::BaseCharacterBuff& buff,
                       battle::BuffRemoveReason reason) override;
    void OnDeath(const battle::BaseCharacterEntity& character) override;
    void OnWin(const service::FinishStageResult& result, int deadCharacters) override;
    void OnLoss(int deadCharacters, battle::BattleLossReason reason) override;

private:
    void Finish();

    Backend backend_;
    std::function<void(const Replay&)> onRecorded_;
    bool recording_ = false;
    Replay replay_;
    std::ostringstream lines_;
    battle::BattleEventLog log_{lines_};
};

// Feeds a replay's choices to the party's turns for as long as it lives (the choices must outlive
// it).
class ReplayChoices final : public battle::IBattleChoiceSource {
public:
    explicit ReplayChoices(const std::vector<battle::BattleChoice>& choices);
    ~ReplayChoices() override;
    const battle::BattleChoice* ChoiceFor(int turn) override;

private:
    std::map<int, const battle::BattleChoice*> byTurn_;
};

// Gives the session's current player the replay's team (heroes, their experience and equipment,
// the formation's slots) in its selected formation; the helper is made by ReplayHelper.
void ApplyReplayTeam(SimSession& session, const Replay& replay);
std::shared_ptr<player::Player> ReplayHelper(const Replay& replay);

struct ReplayCheck {
    bool matches = false;
    // Why it could not be run, or where it went apart: "event 12 differs".
    std::string message;
    // The first differing event (0-based), with both lines ("(none)" past an end).
    long index = -1;
    std::string recorded, replayed;
};

// The first event where the two logs part, within the recorded ones; matches when none does.
ReplayCheck CompareEvents(const std::vector<std::string>& recorded,
                          const std::vector<std::string>& replayed);

// Plays the replay headless on a scratch store at `scratch` (its own backend, the recorded team,
// a fresh guest) and compares the event log. The content must be the current database and the
// pack already checked.
ReplayCheck RunReplay(const Replay& replay, const std::filesystem::path& scratch);

}  // namespace vantorra::cli::balance
