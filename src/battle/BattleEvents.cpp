// The observer list and the JSON-lines event log.
#include "battle/BattleEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/CharacterBuff.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "player/PlayerItem.h"
#include "service/GameServiceResult.h"

namespace vantorra::battle {

using Json = nlohmann::ordered_json;

// Keeps the program's list of battle observers and provides one that writes a battle as text, one
// JSON object per line. Each handler reads the state it is given, builds an object that starts
// with its `event` name and passes the dumped text to Write. The ordered JSON type keeps keys in
// the order they are written here, so logs of two battles can be compared line by line. Fighters
// appear under the short labels of CharacterLabel, which tie the lines of one battle together.
std::string_view BuffRemoveReasonName(BuffRemoveReason reason) {
    switch (reason) {
        case BuffRemoveReason::Expired:
            return "expired";
        case BuffRemoveReason::Replaced:
            return "replaced";
        case BuffRemoveReason::Death:
            return "death";
        case BuffRemoveReason::NotKept:
            return "not kept";
        case BuffRemoveReason::Cleansed:
            return "cleansed";
    }
    // There is no default case, so a compiler that checks enum switches can point out a reason
    // added without a name. A value outside the enum gives an empty name.
    return "";
}

// These names go into the log's `reason` field, so changing one changes the log format for
// whatever reads it.
std::string_view BattleLossReasonName(BattleLossReason reason) {
    switch (reason) {
        case BattleLossReason::PartyDefeated:
            return "party_defeated";
        case BattleLossReason::OutOfTurns:
            return "out_of_turns";
    }
    return "";
}

// A local static exists by the time of the first Add, even if that comes from another static's
// constructor.
std::vector<BattleObserver*>& BattleEvents::List() {
    static std::vector<BattleObserver*> observers;
    return observers;
}

// Null and repeated observers are ignored, so one Remove is enough to undo any number of Adds. The
// list holds plain pointers and doesn't own them: an observer has to be removed before it is
// destroyed.
void BattleEvents::Add(BattleObserver* observer) {
    if (observer != nullptr && std::find(List().begin(), List().end(), observer) == List().end()) {
        List().push_back(observer);
    }
}

void BattleEvents::Remove(BattleObserver* observer) {
    std::erase(List(), observer);
}

// Position 0 of the party's formation gives "P0" and position 2 of the foes' gives "F2". A
// character without a GamePlayFormation gets "?" before its position, and no character at all
// gives "-".
std::string CharacterLabel(const BaseCharacterEntity* character) {
    if (character == nullptr) return "-";
    const auto* formation = dynamic_cast<const GamePlayFormation*>(character->Formation());
    const char side = formation == nullptr ? '?' : (formation->isPlayerFormation ? 'P' : 'F');
    // to_string is needed for more than the text: a char plus an int would add the two as numbers.
    return side + std::to_string(character->Position());
}

namespace {

// Lists the fighters in the order TurnCharacters() gives them, with their hit points at the moment
// of the call. No formation gives an empty array, so the key that holds it is still written.
Json Roster(const GamePlayFormation* formation) {
    Json list = Json::array();
    if (formation == nullptr) return list;
    for (const CharacterEntity* character : formation->TurnCharacters()) {
        const auto& item = character->Item();
        // A character without an item keeps all four keys, with an empty `item` and level 0, so
        // readers can rely on the shape.
        list.push_back(Json{{"id", CharacterLabel(character)},
                            {"item", item != nullptr ? item->DataId() : ""},
                            {"level", item != nullptr ? item->Level() : 0},
                            {"hp", character->Hp()}});
    }
    return list;
}

Json Rewards(const service::FinishStageResult& result) {
    Json items = Json::array();
    for (const auto& item : result.rewardItems) {
        // Null entries are dropped, so the array can be shorter than `rewardItems`: two items and
        // a null give two ids.
        if (item != nullptr) items.push_back(item->DataId());
    }
    return Json{{"playerExp", result.rewardPlayerExp},
                {"characterExp", result.rewardCharacterExp},
                {"softCurrency", result.rewardSoftCurrency},
                {"items", items}};
}

}  // namespace

void BattleEventLog::Write(const std::string& line) {
    // A plain newline doesn't flush the stream, so the last lines may still be in its buffer while
    // the battle runs.
    out_ << line << '\n';
    ++lines_;
}

void BattleEventLog::OnBattleStart(const GamePlayManager& manager) {
    const data::Stage* stage = manager.CastedStage();
    // A stage that isn't a data::Stage is logged with an empty id and, through MaxWave, 0 waves.
    Json line{{"event", "battle_start"},
              {"stage", stage != nullptr ? stage->Id() : ""},
              {"seed", manager.RunSeed().value_or(0)},
              {"waves", manager.MaxWave()},
              {"party", Roster(manager.playerFormation.Get())}};
    Write(line.dump());
}

void BattleEventLog::OnWaveStart(const GamePlayManager& manager, int wave) {
    Write(
        Json{{"event", "wave_start"}, {"wave", wave}, {"foes", Roster(manager.foeFormation.Get())}}
            .dump());
}

void BattleEventLog::OnTurn(const GamePlayManager& manager, const CharacterEntity& actor,
                            int turn) {
    // The counts are keyed by label, party first and then foes. They are read when the event
    // arrives, so they show the state behind this turn's order.
    Json counts = Json::object();
    for (const GamePlayFormation* formation :
         {manager.playerFormation.Get(), manager.foeFormation.Get()}) {
        if (formation == nullptr) continue;
        for (const CharacterEntity* character : formation->TurnCharacters()) {
            counts[CharacterLabel(character)] = character->currentTimeCount;
        }
    }
    Write(Json{{"event", "turn"},
               {"turn", turn},
               {"actor", CharacterLabel(&actor)},
               {"timeCounts", counts}}
              .dump());
}

void BattleEventLog::OnAction(const CharacterEntity& actor) {
    Json line{{"event", "action"}, {"actor", CharacterLabel(&actor)}};
    // Whatever isn't the attack constant is logged as a skill. An attack line has no `skill` key,
    // while a skill that can't be resolved is written as an empty id.
    if (actor.Action() == CharacterEntity::ACTION_ATTACK) {
        line["action"] = "attack";
    } else {
        const CharacterSkill* skill = actor.SelectedSkill();
        line["action"] = "skill";
        line["skill"] = skill != nullptr && skill->Skill() != nullptr ? skill->Skill()->Id() : "";
    }
    line["target"] = CharacterLabel(actor.ActionTarget());
    Write(line.dump());
}

// The attacker may be null and is then logged as "-"; the target is a reference and has to exist.
void BattleEventLog::OnHit(const CharacterEntity* attacker, const BaseCharacterEntity& target,
                           int damage, bool critical, bool blocked) {
    Write(Json{{"event", "hit"},
               {"attacker", CharacterLabel(attacker)},
               {"target", CharacterLabel(&target)},
               {"damage", damage},
               {"critical", critical},
               {"blocked", blocked}}
              .dump());
}

void BattleEventLog::OnMiss(const CharacterEntity* attacker, const BaseCharacterEntity& target) {
    Write(Json{{"event", "miss"},
               {"attacker", CharacterLabel(attacker)},
               {"target", CharacterLabel(&target)}}
              .dump());
}

void BattleEventLog::OnBuffTick(const CharacterBuff& buff, int amount) {
    // The sign picks the event and the amount is written without it: 12 becomes a heal of 12, -8 a
    // poison of 8. Zero fails the test and is logged as a poison of 0.
    Write(Json{{"event", amount >= 1 ? "heal" : "poison"},
               {"buff", buff.Id()},
               {"giver", CharacterLabel(buff.Giver())},
               {"target", CharacterLabel(buff.Receiver())},
               {"amount", amount >= 1 ? amount : -amount}}
              .dump());
}

void BattleEventLog::OnBuffApplied(const BaseCharacterBuff& buff) {
    // Only a CharacterBuff knows its number of turns; any other kind of buff is logged with 0.
    const auto* ticking = dynamic_cast<const CharacterBuff*>(&buff);
    Write(Json{{"event", "buff_applied"},
               {"buff", buff.Id()},
               {"giver", CharacterLabel(buff.Giver())},
               {"target", CharacterLabel(buff.Receiver())},
               {"turns", ticking != nullptr ? ticking->ApplyTurns() : 0}}
              .dump());
}

void BattleEventLog::OnBuffRemoved(const BaseCharacterBuff& buff, BuffRemoveReason reason) {
    Write(Json{{"event", "buff_removed"},
               {"buff", buff.Id()},
               {"target", CharacterLabel(buff.Receiver())},
               {"reason", BuffRemoveReasonName(reason)}}
              .dump());
}

void BattleEventLog::OnDeath(const BaseCharacterEntity& character) {
    Write(
        Json{{"event", "death"}, {"character", CharacterLabel(&character)}, {"hp", character.Hp()}}
            .dump());
}

void BattleEventLog::OnStunned(const CharacterEntity& character) {
    Write(Json{{"event", "stunned"}, {"character", CharacterLabel(&character)}}.dump());
}

// Writes the whole party again, so a reader can carry on from these hit points without working out
// what the revive restored.
void BattleEventLog::OnRevive(const GamePlayManager& manager) {
    Write(Json{{"event", "revive"}, {"party", Roster(manager.playerFormation.Get())}}.dump());
}

void BattleEventLog::OnWin(const service::FinishStageResult& result, int deadCharacters) {
    Write(Json{{"event", "win"},
               {"deadCharacters", deadCharacters},
               {"rating", result.rating},
               {"rewards", Rewards(result)}}
              .dump());
}

// Carries no rating or rewards, since a loss is announced without a service result.
void BattleEventLog::OnLoss(int deadCharacters, BattleLossReason reason) {
    Write(Json{{"event", "loss"},
               {"deadCharacters", deadCharacters},
               {"reason", BattleLossReasonName(reason)}}
              .dump());
}

// Only the rating is taken from the result; rewards are written for a win alone.
void BattleEventLog::OnGiveUp(const service::FinishStageResult& result, int deadCharacters) {
    Write(Json{{"event", "give_up"}, {"deadCharacters", deadCharacters}, {"rating", result.rating}}
              .dump());
}

}  // namespace vantorra::battle
