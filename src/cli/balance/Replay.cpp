// Replay files: the hash of the pack, writing and checking the JSON, recording a battle from its
// events and choices, and playing one again on a scratch store.
#include "cli/balance/Replay.h"

#include <sodium.h>

#include <algorithm>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "battle/BaseGamePlayManager.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "data/BaseStage.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentReport.h"
#include "engine/FileUtil.h"
#include "engine/Guid.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::cli::balance {

namespace {

using Json = nlohmann::ordered_json;

// A replay holds one battle: a few hundred turns of events at most. A bigger file is not one.
constexpr std::uintmax_t kMaxReplayBytes = 16u << 20;

// These names must stay in step with ParseReplay, which accepts exactly these two texts.
const char* BackendName(Backend backend) {
    return backend == Backend::DocStore ? "docstore" : "sqlite";
}

// The position is written only for equipment. Reader::Item likewise asks for it only when it reads
// a piece of equipment.
Json ItemJson(const ReplayItem& item, bool withPosition) {
    Json json{{"id", item.id}, {"exp", item.exp}};
    if (withPosition) json["position"] = item.position;
    return json;
}

// The reader's checks, each failing with the field's path and what it should hold.
class Reader {
public:
    explicit Reader(const data::GameDatabase& database) : database_(database) {}

    // Empty until a check fails. ParseReplay copies it to its caller's error once a step has
    // returned false.
    std::string error;

    // Keeps the first failure, since later ones may only follow from it. It returns false so that
    // a check can report and give up in one return statement.
    bool Fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = where + ": " + why;
        return false;
    }
    // The key is looked up before indexing because operator[] on a const JSON object needs the key
    // to exist. A parent that is not an object is reported as a missing field too. The pointer
    // leads into the parsed document and lasts only as long as that does.
    const Json* Field(const Json& object, const char* name, const std::string& where) {
        if (!object.is_object() || !object.contains(name)) {
            Fail(where + "." + name, "missing");
            return nullptr;
        }
        return &object[name];
    }
    bool Text(const Json& object, const char* name, const std::string& where, std::string& out) {
        const Json* value = Field(object, name, where);
        if (value == nullptr) return false;
        if (!value->is_string()) return Fail(where + "." + name, "a text is needed");
        out = value->get<std::string>();
        return true;
    }
    // Both bounds are allowed values. A number with a fraction part is refused even when it is
    // whole in value: 3 passes, 3.0 does not. Callers choose bounds that fit the narrower type
    // they cast to afterwards.
    bool Whole(const Json& object, const char* name, const std::string& where, long long low,
               long long high, long long& out) {
        const Json* value = Field(object, name, where);
        if (value == nullptr) return false;
        if (!value->is_number_integer() || value->get<long long>() < low ||
            value->get<long long>() > high) {
            return Fail(where + "." + name, "a whole number from " + std::to_string(low) + " to " +
                                                std::to_string(high) + " is needed");
        }
        out = value->get<long long>();
        return true;
    }
    bool Flag(const Json& object, const char* name, const std::string& where, bool& out) {
        const Json* value = Field(object, name, where);
        if (value == nullptr) return false;
        if (!value->is_boolean()) return Fail(where + "." + name, "true or false is needed");
        out = value->get<bool>();
        return true;
    }
    // A hero (a character of the pack) or a piece of equipment, with its experience.
    bool Item(const Json& json, const std::string& where, bool equipment, ReplayItem& out) {
        long long exp = 0;
        if (!Text(json, "id", where, out.id) ||
            !Whole(json, "exp", where, 0, std::numeric_limits<int>::max(), exp))
            return false;
        out.exp = static_cast<int>(exp);
        // An unknown id leaves definition null, and dynamic_cast of null is null, so an absent id
        // and an id of the wrong kind fail in the same check below.
        const data::BaseItem* const* found = database_.Items().Find(out.id);
        const data::BaseItem* definition = found != nullptr ? *found : nullptr;
        if (!equipment && dynamic_cast<const data::CharacterItem*>(definition) == nullptr)
            return Fail(where + ".id", "no hero \"" + out.id + "\" in the loaded pack");
        if (equipment && dynamic_cast<const data::EquipmentItem*>(definition) == nullptr)
            return Fail(where + ".id", "no equipment \"" + out.id + "\" in the loaded pack");
        if (equipment && !Text(json, "position", where, out.position)) return false;
        return true;
    }
    const data::GameDatabase& database_;
};

// Appends to replay.slots, which must be empty at the start because the duplicate check compares
// with what is already there. ParseReplay sees to that by resetting the replay.
bool ReadTeam(Reader& read, const Json& team, Replay& replay) {
    const Json* slots = read.Field(team, "slots", "team");
    if (slots == nullptr) return false;
    // Sixteen entries are enough, as positions run from 0 to 15 and none may come twice.
    if (!slots->is_array() || slots->size() > 16)
        return read.Fail("team.slots", "an array of the formation's slots is needed");
    for (size_t i = 0; i < slots->size(); ++i) {
        const std::string where = "team.slots[" + std::to_string(i) + "]";
        const Json& entry = (*slots)[i];
        ReplaySlot slot;
        long long position = 0;
        // This also proves that the entry is an object, which the contains call further down
        // relies on.
        if (!read.Whole(entry, "position", where, 0, 15, position)) return false;
        slot.position = static_cast<int>(position);
        for (const ReplaySlot& earlier : replay.slots) {
            if (earlier.position == slot.position)
                return read.Fail(where + ".position",
                                 "slot " + std::to_string(position) + " is given twice");
        }
        // A slot without a hero is valid and stays in the list as an empty one; ApplyReplayTeam
        // then sets that position with an empty item id.
        if (entry.contains("hero")) {
            ReplayItem hero;
            if (!read.Item(entry["hero"], where + ".hero", false, hero)) return false;
            slot.hero = hero;
            // Equipment may be left out, which reads as no pieces. The value call needs an object,
            // and Item has just made sure that the hero is one.
            const Json pieces = entry["hero"].value("equipment", Json::array());
            if (!pieces.is_array() || pieces.size() > 16)
                return read.Fail(where + ".hero.equipment", "an array of equipment is needed");
            for (size_t e = 0; e < pieces.size(); ++e) {
                ReplayItem piece;
                if (!read.Item(pieces[e], where + ".hero.equipment[" + std::to_string(e) + "]",
                               true, piece))
                    return false;
                slot.equipment.push_back(piece);
            }
        }
        replay.slots.push_back(std::move(slot));
    }
    // No helper may be written as null, as ReplayText does, or by leaving the field out.
    if (team.contains("helper") && !team["helper"].is_null()) {
        ReplayItem helper;
        if (!read.Item(team["helper"], "team.helper", false, helper)) return false;
        replay.helper = helper;
    }
    return true;
}

// Checks the form of each choice only. Whether the actor or the target exists is not looked up
// here, and two choices for one turn are both kept; ReplayChoices then takes the first.
bool ReadChoices(Reader& read, const Json& root, Replay& replay) {
    const Json* choices = read.Field(root, "choices", "replay");
    if (choices == nullptr) return false;
    if (!choices->is_array()) return read.Fail("choices", "an array of choices is needed");
    for (size_t i = 0; i < choices->size(); ++i) {
        const std::string where = "choices[" + std::to_string(i) + "]";
        battle::BattleChoice choice;
        long long turn = 0, action = 0;
        if (!read.Whole((*choices)[i], "turn", where, 1, std::numeric_limits<int>::max(), turn) ||
            !read.Text((*choices)[i], "actor", where, choice.actor) ||
            !read.Whole((*choices)[i], "action", where, battle::CharacterEntity::ACTION_ATTACK,
                        1000, action) ||
            !read.Text((*choices)[i], "target", where, choice.target))
            return false;
        choice.turn = static_cast<int>(turn);
        choice.action = static_cast<int>(action);
        replay.choices.push_back(std::move(choice));
    }
    return true;
}

}  // namespace

// Hashes the exported lines of the pack, in the order ExportLines gives them, into 16 bytes
// written as 32 hex digits. A change in the export's text or order gives another hash, and
// CheckPack then refuses older replays. The result is empty when libsodium cannot start.
std::string PackHash(const data::GameDatabase& database) {
    if (sodium_init() < 0) return "";
    crypto_generichash_state state;
    constexpr size_t kBytes = 16;
    crypto_generichash_init(&state, nullptr, 0, kBytes);
    for (const std::string& line : data::loader::ExportLines(database)) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(line.data()),
                                  line.size());
        // The newline marks where a line ends. Without it the lines "ab", "c" and the lines "a",
        // "bc" would feed the same bytes and hash alike.
        const unsigned char newline = '\n';
        crypto_generichash_update(&state, &newline, 1);
    }
    unsigned char hash[kBytes];
    crypto_generichash_final(&state, hash, kBytes);
    // Two digits for each byte and one place for the closing zero that sodium_bin2hex writes: 16 *
    // 2 + 1 = 33.
    char hex[kBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, kBytes);
    return hex;
}

// Writes the fields that ParseReplay reads back, so a field added here or renamed must change
// there too. The ordered JSON type keeps the keys in the order written, and the indent of one
// space puts each event on a line of its own.
std::string ReplayText(const Replay& replay) {
    Json slots = Json::array();
    for (const ReplaySlot& slot : replay.slots) {
        Json entry{{"position", slot.position}};
        if (slot.hero) {
            Json hero = ItemJson(*slot.hero, false);
            Json pieces = Json::array();
            for (const ReplayItem& piece : slot.equipment) pieces.push_back(ItemJson(piece, true));
            hero["equipment"] = pieces;
            entry["hero"] = hero;
        }
        slots.push_back(entry);
    }
    Json choices = Json::array();
    for (const battle::BattleChoice& choice : replay.choices) {
        choices.push_back(Json{{"turn", choice.turn},
                               {"actor", choice.actor},
                               {"action", choice.action},
                               {"target", choice.target}});
    }
    Json root{{"version", replay.version},
              {"pack", replay.pack},
              {"stage", replay.stage},
              {"seed", replay.seed},
              {"backend", BackendName(replay.backend)},
              {"autoPlay", replay.autoPlay},
              {"team",
               {{"slots", slots},
                {"helper", replay.helper ? ItemJson(*replay.helper, false) : Json(nullptr)}}},
              {"choices", choices},
              {"events", replay.events}};
    return root.dump(1) + "\n";
}

// Goes from the outside in: JSON form, version, plain fields, pack hash, then team, choices,
// events and stage. On failure error says why, and replay may be partly filled, so the caller must
// not use it.
bool ParseReplay(const std::string& text, const data::GameDatabase& database, Replay& replay,
                 std::string& error) {
    replay = Replay{};
    Json root;
    try {
        // Only the parse needs the catch. Later steps test a value's type before they read it, and
        // report through error.
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return false;
    }
    Reader read(database);
    const auto fail = [&] {
        error = read.error;
        return false;
    };
    if (!root.is_object()) {
        error = "a replay is a JSON object";
        return false;
    }
    long long version = 0, seed = 0;
    if (!read.Whole(root, "version", "replay", 1, 1000000, version)) return fail();
    // Checked before the other fields, so a file of another version is named as such and not
    // reported for a field it lacks.
    if (version != kReplayVersion) {
        error = "version: replay version " + std::to_string(version) + " is not known (this game " +
                "reads version " + std::to_string(kReplayVersion) + ")";
        return false;
    }
    std::string backend;
    if (!read.Text(root, "pack", "replay", replay.pack) ||
        !read.Text(root, "stage", "replay", replay.stage) ||
        !read.Whole(root, "seed", "replay", 0, std::numeric_limits<uint32_t>::max(), seed) ||
        !read.Text(root, "backend", "replay", backend) ||
        !read.Flag(root, "autoPlay", "replay", replay.autoPlay))
        return fail();
    replay.seed = static_cast<uint32_t>(seed);
    if (backend != "sqlite" && backend != "docstore") {
        error = "backend: \"sqlite\" or \"docstore\" is needed (got \"" + backend + "\")";
        return false;
    }
    replay.backend = backend == "docstore" ? Backend::DocStore : Backend::Sqlite;
    // Another pack's ids and rules mean nothing here: refused by its hash before anything else.
    if (const std::string other = CheckPack(replay, database); !other.empty()) {
        error = other;
        return false;
    }
    const Json* team = read.Field(root, "team", "replay");
    if (team == nullptr || !ReadTeam(read, *team, replay) || !ReadChoices(read, root, replay))
        return fail();
    const Json* events = read.Field(root, "events", "replay");
    if (events == nullptr) return fail();
    // A replay without events has nothing to be compared with, so an empty array is refused as
    // well.
    if (!events->is_array() || events->empty()) {
        error = "events: the recorded event lines are needed";
        return false;
    }
    for (size_t i = 0; i < events->size(); ++i) {
        if (!(*events)[i].is_string()) {
            error = "events[" + std::to_string(i) + "]: an event line (a text) is needed";
            return false;
        }
        replay.events.push_back((*events)[i].get<std::string>());
    }
    if (!database.Stages().Contains(replay.stage)) {
        error = "stage: no stage \"" + replay.stage + "\" in the loaded pack";
        return false;
    }
    return true;
}

// Puts the path before the parser's message, so that the user sees which file failed; the read
// error gets the path through Message.
bool ReadReplayFile(const std::filesystem::path& path, const data::GameDatabase& database,
                    Replay& replay, std::string& error) {
    const engine::FileRead read = engine::ReadRegularFile(path, {.maxBytes = kMaxReplayBytes});
    if (!read.Ok()) {
        error = read.Message(path);
        return false;
    }
    if (!ParseReplay(read.bytes, database, replay, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// Returns an empty text when the packs agree and the reason when they don't. It exports and hashes
// the whole pack on each call.
std::string CheckPack(const Replay& replay, const data::GameDatabase& database) {
    const std::string loaded = PackHash(database);
    if (replay.pack == loaded) return "";
    return "this replay was recorded with pack " + replay.pack + ", the loaded pack is " + loaded;
}

// --- recording ---

ReplayRecorder::ReplayRecorder(Backend backend, std::function<void(const Replay&)> onRecorded)
    : backend_(backend), onRecorded_(std::move(onRecorded)) {
    battle::BattleEvents::Add(this);
}

ReplayRecorder::~ReplayRecorder() {
    battle::BattleEvents::Remove(this);
}

// Starts from a clean state, so a battle that never reached a win or a loss leaves nothing behind
// in the next recording. Seed, stage, team and helper are taken now; choices and events gather
// until Finish.
void ReplayRecorder::OnBattleStart(const battle::GamePlayManager& manager) {
    replay_ = Replay{};
    lines_.str("");
    recording_ = true;
    if (const data::GameDatabase* database = data::GameDatabase::Current())
        replay_.pack = PackHash(*database);
    replay_.backend = backend_;
    replay_.seed = manager.RunSeed().value_or(0);
    if (const data::BaseStage* stage = battle::BaseGamePlayManager::PlayingStage())
        replay_.stage = stage->Id();
    if (battle::GamePlayManager* live = battle::GamePlayManager::Singleton())
        replay_.autoPlay = live->IsAutoPlay();
    // The team as the formation filled itself: the selected formation's slots in the tables.
    const std::shared_ptr<player::Player> current = player::Player::CurrentPlayer();
    if (current != nullptr) {
        for (const auto& [id, row] : player::PlayerFormation::DataMap()) {
            // The table can hold rows of other players and other formations; only the current
            // player's selected formation is the team.
            if (row->PlayerId() != current->Id() || row->DataId() != current->SelectedFormation())
                continue;
            ReplaySlot slot;
            slot.position = row->Position();
            const auto hero =
                row->ItemId().empty() ? nullptr : player::PlayerItem::DataMap().Find(row->ItemId());
            // A row with no item, or with an item that is not in the table, is recorded as an
            // empty slot.
            if (hero != nullptr) {
                slot.hero = ReplayItem{hero->DataId(), hero->Exp(), ""};
                for (const auto& [pieceId, piece] : player::PlayerItem::DataMap()) {
                    // A piece of equipment names its wearer by the wearer's record id, not by the
                    // id in the pack, so two copies of one hero keep their own pieces apart.
                    if (piece->EquipItemId() == hero->Id())
                        slot.equipment.push_back(
                            ReplayItem{piece->DataId(), piece->Exp(), piece->EquipPosition()});
                }
            }
            replay_.slots.push_back(std::move(slot));
        }
        // The table's order need not follow the positions; sorting gives the slots a settled order
        // in the file.
        std::sort(replay_.slots.begin(), replay_.slots.end(),
                  [](const ReplaySlot& a, const ReplaySlot& b) { return a.position < b.position; });
    }
    if (const auto& helper = battle::BaseGamePlayManager::Helper();
        helper != nullptr && !helper->MainCharacter().empty())
        replay_.helper = ReplayItem{helper->MainCharacter(), helper->MainCharacterExp(), ""};
    log_.OnBattleStart(manager);
}

void ReplayRecorder::OnWaveStart(const battle::GamePlayManager& manager, int wave) {
    if (recording_) log_.OnWaveStart(manager, wave);
}
void ReplayRecorder::OnTurn(const battle::GamePlayManager& manager,
                            const battle::CharacterEntity& actor, int turn) {
    if (recording_) log_.OnTurn(manager, actor, turn);
}
void ReplayRecorder::OnChoice(const battle::BattleChoice& choice) {
    // Choices go into the replay itself and not through the log, as ReplayChoices must hand them
    // back as data.
    if (recording_) replay_.choices.push_back(choice);
}
void ReplayRecorder::OnAction(const battle::CharacterEntity& actor) {
    if (recording_) log_.OnAction(actor);
}
void ReplayRecorder::OnHit(const battle::CharacterEntity* attacker,
                           const battle::BaseCharacterEntity& target, int damage, bool critical,
                           bool blocked) {
    if (recording_) log_.OnHit(attacker, target, damage, critical, blocked);
}
void ReplayRecorder::OnMiss(const battle::CharacterEntity* attacker,
                            const battle::BaseCharacterEntity& target) {
    if (recording_) log_.OnMiss(attacker, target);
}
void ReplayRecorder::OnBuffTick(const battle::CharacterBuff& buff, int amount) {
    if (recording_) log_.OnBuffTick(buff, amount);
}
void ReplayRecorder::OnBuffApplied(const battle::BaseCharacterBuff& buff) {
    if (recording_) log_.OnBuffApplied(buff);
}
void ReplayRecorder::OnBuffRemoved(const battle::BaseCharacterBuff& buff,
                                   battle::BuffRemoveReason reason) {
    if (recording_) log_.OnBuffRemoved(buff, reason);
}
void ReplayRecorder::OnDeath(const battle::BaseCharacterEntity& character) {
    if (recording_) log_.OnDeath(character);
}
// The log gets the result first, because Finish closes the recording and splits the text into
// event lines. After that, events are ignored until the next OnBattleStart.
void ReplayRecorder::OnWin(const service::FinishStageResult& result, int deadCharacters) {
    if (!recording_) return;
    log_.OnWin(result, deadCharacters);
    Finish();
}
void ReplayRecorder::OnLoss(int deadCharacters, battle::BattleLossReason reason) {
    if (!recording_) return;
    log_.OnLoss(deadCharacters, reason);
    Finish();
}

// Cuts the text at the line ends, as RunReplay does with its own log, so both sides of
// CompareEvents are made alike: "a\nb\n" gives two events and no empty third.
void ReplayRecorder::Finish() {
    recording_ = false;
    std::istringstream in(lines_.str());
    for (std::string line; std::getline(in, line);) replay_.events.push_back(line);
    lines_.str("");
    // Called last, with the replay complete. The reference leads to the recorder's own replay,
    // which the next battle overwrites, so a receiver that wants to keep it must copy it.
    if (onRecorded_) onRecorded_(replay_);
}

// --- playing again ---

ReplayChoices::ReplayChoices(const std::vector<battle::BattleChoice>& choices) {
    // The first choice given for a turn is the one taken.
    for (const battle::BattleChoice& choice : choices) byTurn_.emplace(choice.turn, &choice);
    battle::BaseGamePlayManager::SetChoiceSource(this);
}

ReplayChoices::~ReplayChoices() {
    // Clears the source only if it is still this one, so a source set later by someone else stays
    // in place.
    if (battle::BaseGamePlayManager::ChoiceSource() == this)
        battle::BaseGamePlayManager::SetChoiceSource(nullptr);
}

// Null means that the recording holds no choice for this turn.
const battle::BattleChoice* ReplayChoices::ChoiceFor(int turn) {
    const auto found = byTurn_.find(turn);
    return found != byTurn_.end() ? found->second : nullptr;
}

// Replaces all items of the current player with the recorded team, then fills the formation. A
// player must already be current, and its items are lost, so this belongs on a scratch store.
void ApplyReplayTeam(SimSession& session, const Replay& replay) {
    service::RulesGameService& service = session.Service();
    const std::string playerId = player::Player::CurrentPlayerId();
    std::vector<std::pair<int, std::string>> heroes;  // position, record id
    // Deleting and inserting share one transaction, so a failure halfway doesn't leave the player
    // with half a team.
    service.Store().RunTransaction([&] {
        for (const auto& item : service.Store().ListItems(playerId))
            service.Store().DeleteItem(item->Id());
        // An empty wearer marks a hero, which gets no equip position. A piece is given its hero's
        // new record id, so the hero has to be inserted first.
        const auto insert = [&](const ReplayItem& item, const std::string& wearer) {
            player::PlayerItem record;
            record.SetId(engine::NewGuid());
            record.SetPlayerId(playerId);
            record.SetDataId(item.id);
            record.SetAmount(1);
            record.SetExp(item.exp);
            record.SetEquipItemId(wearer);
            record.SetEquipPosition(wearer.empty() ? "" : item.position);
            service.Store().InsertItem(record);
            return record.Id();
        };
        for (const ReplaySlot& slot : replay.slots) {
            if (!slot.hero) continue;
            const std::string heroId = insert(*slot.hero, "");
            heroes.emplace_back(slot.position, heroId);
            for (const ReplayItem& piece : slot.equipment) insert(piece, heroId);
        }
    });
    // The records were written straight to the store, so the tables are loaded again before the
    // formation is set from the new ids.
    session.ReloadTables();
    const std::string formation = player::Player::CurrentPlayer()->SelectedFormation();
    for (const ReplaySlot& slot : replay.slots) {
        std::string itemId;
        // Finds the new record id for this position. An empty slot has no entry in heroes, so
        // itemId stays empty and the position is set to nobody.
        for (const auto& [position, id] : heroes)
            if (position == slot.position) itemId = id;
        service.SetFormation(itemId, formation, slot.position);
    }
    session.ReloadTables();
}

// Builds a player in memory only, with the two helper values the recorder took: the main character
// and its experience. Null means the battle is played without a helper.
std::shared_ptr<player::Player> ReplayHelper(const Replay& replay) {
    if (!replay.helper) return nullptr;
    auto helper = std::make_shared<player::Player>();
    helper->SetId("_ReplayHelper");
    helper->SetMainCharacter(replay.helper->id);
    helper->SetMainCharacterExp(replay.helper->exp);
    return helper;
}

// Stops at the first recorded event that differs, as the ones after it mostly follow from that.
// With five events recorded and three equal ones replayed, index 3 is reported and the replayed
// side reads "(none)".
ReplayCheck CompareEvents(const std::vector<std::string>& recorded,
                          const std::vector<std::string>& replayed) {
    ReplayCheck check;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (i < replayed.size() && replayed[i] == recorded[i]) continue;
        check.index = static_cast<long>(i);
        check.recorded = recorded[i];
        check.replayed = i < replayed.size() ? replayed[i] : "(none)";
        check.message = "event " + std::to_string(i) + " differs";
        return check;
    }
    check.matches = true;
    check.message = std::to_string(recorded.size()) + " events as recorded";
    return check;
}

// Plays the replay on a new guest in a scratch store and compares the event lines. Problems on the
// way come back as a message with matches not set, so the caller can tell them from a differing
// event by the text.
ReplayCheck RunReplay(const Replay& replay, const std::filesystem::path& scratch) {
    ReplayCheck check;
    const data::GameDatabase* database = data::GameDatabase::Current();
    const data::BaseStage* const* stage =
        database != nullptr ? database->Stages().Find(replay.stage) : nullptr;
    if (stage == nullptr || *stage == nullptr) {
        check.message = "no stage \"" + replay.stage + "\" in the loaded pack";
        return check;
    }
    // The stream and the log live outside the try block, so they outlast the session and the text
    // can still be read after the battle.
    std::ostringstream lines;
    battle::BattleEventLog log(lines);
    BattleOutcome outcome;
    try {
        SimSession session(
            replay.backend,
            scratch / (replay.backend == Backend::DocStore ? "replay.db" : "replay.sqlite3"));
        std::string error;
        if (!session.NewGuest("replay", error)) {
            check.message = "no player on the scratch store: " + error;
            return check;
        }
        ApplyReplayTeam(session, replay);
        // Must be in place before Play, which is when the battle asks for choices. It reads from
        // replay.choices, which outlives it, and takes itself out when the block ends.
        ReplayChoices choices(replay.choices);
        // Added only once the team is set up, and removed right after the battle, so the log holds
        // this one battle. The catch block removes it too, because log is a local and must not
        // stay registered after the return.
        battle::BattleEvents::Add(&log);
        outcome = session.Play(**stage, replay.seed, ReplayHelper(replay));
        battle::BattleEvents::Remove(&log);
    } catch (const std::exception& e) {
        battle::BattleEvents::Remove(&log);
        check.message = std::string("the scratch store failed: ") + e.what();
        return check;
    }
    // A battle that never started is reported by its own reason, not as a difference at event 0.
    if (!outcome.played) {
        check.message = "the battle did not start: " + outcome.error;
        return check;
    }
    std::vector<std::string> replayed;
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) replayed.push_back(line);
    return CompareEvents(replay.events, replayed);
}

}  // namespace vantorra::cli::balance
