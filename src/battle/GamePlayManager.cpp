// The turn-based battle: scene set-up, entrance, waves, the turn order, the player's choices
// and auto play.
#include "battle/GamePlayManager.h"

#include <algorithm>

#include "battle/BattleEvents.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/EnvironmentManager.h"
#include "battle/GamePlayFormation.h"
#include "battle/TurnOrder.h"
#include "data/Attribute.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

namespace {
GamePlayManager*& SingletonSlot() {
    static GamePlayManager* singleton = nullptr;
    return singleton;
}
}  // namespace

GamePlayManager* GamePlayManager::Singleton() {
    return SingletonSlot();
}

GamePlayManager::~GamePlayManager() {
    if (SingletonSlot() == this) SingletonSlot() = nullptr;
}

void GamePlayManager::OnDestroy() {
    if (SingletonSlot() == this) SingletonSlot() = nullptr;
}

CharacterEntity* GamePlayManager::ActiveCharacter() const {
    return activeCharacter_.Get();
}

engine::Vector3 GamePlayManager::MapCenterPosition() const {
    const engine::GameObject* center = mapCenter.Get();
    return center != nullptr ? center->Position() : engine::Vector3::Zero();
}

void GamePlayManager::Awake() {
    SingletonSlot() = this;
    if (IBattlePanel* menu = uiCharacterActionManager.Get()) menu->Hide();
    GamePlayFormation* party = playerFormation.Get();
    GamePlayFormation* foes = foeFormation.Get();
    if (party != nullptr) {
        party->isPlayerFormation = true;
        party->foeFormation = foes;
    }
    if (foes != nullptr) {
        foes->ClearCharacters();
        foes->isPlayerFormation = false;
        foes->foeFormation = party;
    }
    SetupEnvironment();
}

void GamePlayManager::SetupEnvironment() {
    EnvironmentManager* environment = environmentManager.Get();
    if (environment == nullptr) {
        LogMissingOnce("environmentManager");
        return;
    }
    const data::Stage* stage = CastedStage();
    environment->spawningObjects.clear();
    environment->environmentId.clear();
    if (stage != nullptr && stage->environment != nullptr) {
        environment->spawningObjects = stage->environment->environmentObjects;
        environment->environmentId = stage->environment->id;
    }
    environment->SpawnObjects();
    environment->isPause = true;
}

void GamePlayManager::Start() {
    currentWave_ = 0;
    turnCount_ = 0;
    turnLimitFrom_ = 0;
    // The same seed plays the same battle. The process-wide generator is seeded too, so that the
    // service's drops at the finish replay with the battle.
    if (const std::optional<uint32_t> seed = RunSeed()) {
        random_.Seed(*seed);
        autoPlayRandom_.Seed(AutoPlaySeed(*seed));
        engine::Random::Seed(*seed);
    }
    if (GamePlayFormation* party = playerFormation.Get()) party->EnsureFilled();
    BattleEvents::Emit([&](BattleObserver& o) { o.OnBattleStart(*this); });
    StartRoutine(StartGame());
}

engine::Routine GamePlayManager::StartGame() {
    GamePlayFormation* party = playerFormation.Get();
    EnvironmentManager* environment = environmentManager.Get();
    if (party != nullptr) co_await party->MoveCharactersToFormation(true);
    if (environment != nullptr) environment->isPause = false;
    if (party != nullptr) co_await party->ForceCharactersPlayMoving(moveToNextWaveDelay);
    if (environment != nullptr) environment->isPause = true;
    NextWave();
    if (GamePlayFormation* foes = foeFormation.Get())
        co_await foes->MoveCharactersToFormation(false);
    NewTurn();
}

void GamePlayManager::NextWave() {
    const data::Stage* stage = CastedStage();
    GamePlayFormation* foes = foeFormation.Get();
    if (stage == nullptr || currentWave_ < 0 ||
        currentWave_ >= static_cast<int>(stage->waves.size())) {
        engine::Log::Error("Missing Foes Data");
        ++currentWave_;
        return;
    }
    const data::StageWave& wave = stage->waves[static_cast<size_t>(currentWave_)];
    const std::vector<data::StageFoe>* entries = &wave.foes;
    if (wave.useRandomFoes || wave.foes.empty()) {
        const data::StageRandomFoe* group = stage->RandomFoes(random_);
        static const std::vector<data::StageFoe> none;
        entries = group != nullptr ? &group->foes : &none;
    }
    std::vector<std::shared_ptr<player::PlayerItem>> items(entries->size());
    for (size_t i = 0; i < entries->size(); ++i) {
        const data::StageFoe& foe = (*entries)[i];
        if (foe.character != nullptr)
            items[i] = player::PlayerItem::CreateActorItemWithLevel(*foe.character, foe.level);
    }
    if (items.empty()) engine::Log::Error("Missing Foes Data");
    if (foes != nullptr) {
        foes->SetCharacters(items);
        for (const auto& [slot, foe] : foes->Characters()) {
            if (foe && slot >= 0 && static_cast<size_t>(slot) < entries->size())
                foe->SetRow((*entries)[static_cast<size_t>(slot)].row);
        }
        foes->Revive();
    }
    ++currentWave_;
    BattleEvents::Emit([&](BattleObserver& o) { o.OnWaveStart(*this, currentWave_); });
}

// The turn order. Every living character adds its total speed (whole part, at least 1) to its
// time count; the highest count acts, the first in order on a tie (the party's slots, then its
// helper, then the foes'); the one that acted restarts from 0 before the next pick. Worked
// example, party A (spd 30) and B (spd 12), foe F (spd 30), all at 0:
//   pick 1: A 30, B 12, F 30 -> A (tie with F, A comes first); A back to 0
//   pick 2: A 30, B 24, F 60 -> F; F back to 0
//   pick 3: A 60, B 36, F 30 -> A; pick 4: A 30, B 48, F 60 -> F; pick 5: A 60, B 60, F 30 -> A
// The acting character still gains its speed in the same pick, so one twice as fast as everyone
// else can act twice in a row; a dead character's count stays at 0.
void GamePlayManager::NewTurn() {
    if (CharacterEntity* previous = activeCharacter_.Get()) previous->currentTimeCount = 0;
    // Two sides that cannot hurt each other, or a healer that out-heals every hit, would play
    // for ever; past the limit the battle is lost, and the lose screen lets the player go on.
    if (turnCount_ - turnLimitFrom_ >= MaxBattleTurns()) {
        activeCharacter_.Reset();
        StartRoutine(LoseGameRoutine(BattleLossReason::OutOfTurns));
        return;
    }
    // The pick itself is TurnOrder's, which the turn-order strip runs ahead on a copy.
    const std::vector<CharacterEntity*> candidates = TurnCandidates(*this);
    std::vector<TurnCandidate> counts = TurnCandidateState(candidates);
    const int picked = PickNextActor(counts);
    for (size_t i = 0; i < candidates.size(); ++i)
        candidates[i]->currentTimeCount = counts[i].timeCount;
    CharacterEntity* best = picked >= 0 ? candidates[static_cast<size_t>(picked)] : nullptr;
    activeCharacter_ = best;
    if (best == nullptr) {
        EndOfBattleOrNextTurn();
        return;
    }
    ++turnCount_;
    BattleEvents::Emit([&](BattleObserver& o) { o.OnTurn(*this, *best, turnCount_); });
    // Read before the ticks: a stun of N turns skips the character's next N turns, the last of
    // them being the one whose tick ends it.
    const bool stunned = best->IsStunned();
    best->DecreaseBuffsTurn();
    best->DecreaseSkillsTurn();
    best->ResetStates();
    if (best->Hp() > 0 && stunned) {
        // The turn passes as if it acted: its time count restarts at the next pick.
        BattleEvents::Emit([&](BattleObserver& o) { o.OnStunned(*best); });
        NotifyEndAction(*best);
    } else if (best->Hp() > 0) {
        if (!best->IsPlayerCharacter()) {
            best->RandomAction();
        } else if (IBattleChoiceSource* source = ChoiceSource()) {
            const BattleChoice* choice = source->ChoiceFor(turnCount_);
            if (choice == nullptr || !ChooseAction(choice->action, choice->target))
                AutoChoose(*best);
        } else if (IsAutoPlay()) {
            AutoChoose(*best);
        } else if (IBattlePanel* menu = uiCharacterActionManager.Get()) {
            menu->Show();
        } else {
            LogMissingViewOnce("uiCharacterActionManager");
        }
    } else {
        NotifyEndAction(*best);
    }
}

void GamePlayManager::NotifyEndAction(CharacterEntity& character) {
    if (&character != activeCharacter_.Get()) return;
    EndOfBattleOrNextTurn();
}

void GamePlayManager::EndOfBattleOrNextTurn() {
    GamePlayFormation* party = playerFormation.Get();
    GamePlayFormation* foes = foeFormation.Get();
    if (party != nullptr && party->IsAnyCharacterAlive()) {
        if (foes != nullptr && foes->IsAnyCharacterAlive()) {
            NewTurn();
            return;
        }
        activeCharacter_.Reset();
        if (currentWave_ < MaxWave())
            StartRoutine(MoveToNextWave());
        else
            StartRoutine(WinGameRoutine());
        return;
    }
    activeCharacter_.Reset();
    StartRoutine(LoseGameRoutine());
}

engine::Routine GamePlayManager::MoveToNextWave() {
    co_await engine::WaitSeconds(beforeMoveToNextWaveDelay);
    GamePlayFormation* party = playerFormation.Get();
    GamePlayFormation* foes = foeFormation.Get();
    EnvironmentManager* environment = environmentManager.Get();
    if (foes != nullptr) foes->ClearCharacters();
    if (party != nullptr) party->SetActiveDeadCharacters(false);
    if (environment != nullptr) environment->isPause = false;
    if (party != nullptr) co_await party->ForceCharactersPlayMoving(moveToNextWaveDelay);
    if (environment != nullptr) environment->isPause = true;
    if (party != nullptr) party->SetActiveDeadCharacters(true);
    NextWave();
    if (foes != nullptr) co_await foes->MoveCharactersToFormation(false);
    NewTurn();
}

std::vector<CharacterEntity*> GamePlayManager::GetAllies(const CharacterEntity* character) {
    std::vector<CharacterEntity*> list;
    const GamePlayFormation* formation =
        character != nullptr ? character->CastedFormation() : nullptr;
    if (formation == nullptr) return list;
    for (CharacterEntity* ally : formation->TurnCharacters()) {
        if (ally->Hp() > 0) list.push_back(ally);
    }
    return list;
}

std::vector<CharacterEntity*> GamePlayManager::GetFoes(const CharacterEntity* character) {
    std::vector<CharacterEntity*> list;
    const GamePlayFormation* formation =
        character != nullptr ? character->CastedFormation() : nullptr;
    const GamePlayFormation* other = formation != nullptr ? formation->foeFormation.Get() : nullptr;
    if (other == nullptr) return list;
    for (CharacterEntity* foe : other->TurnCharacters()) {
        if (foe->Hp() > 0) list.push_back(foe);
    }
    return list;
}

void GamePlayManager::ShowTargetScopesOrDoAction(CharacterEntity& character) {
    GamePlayFormation* party = playerFormation.Get();
    GamePlayFormation* foes = foeFormation.Get();
    if (party != nullptr) party->SetCharactersSelectable(false);
    if (foes != nullptr) foes->SetCharactersSelectable(false);
    GamePlayFormation* own = character.CastedFormation();
    GamePlayFormation* other = own != nullptr ? own->foeFormation.Get() : nullptr;
    if (character.Action() == CharacterEntity::ACTION_ATTACK) {
        if (other != nullptr) other->SetCharactersSelectable(true);
        return;
    }
    const CharacterSkill* skill = character.SelectedSkill();
    if (skill == nullptr || skill->CastedSkill() == nullptr) return;
    switch (skill->CastedSkill()->usageScope) {
        case data::SkillUsageScope::Self:
            character.selectable = true;
            break;
        case data::SkillUsageScope::Ally:
            if (own != nullptr) own->SetCharactersSelectable(true);
            break;
        case data::SkillUsageScope::Enemy:
            if (other != nullptr) other->SetCharactersSelectable(true);
            break;
        case data::SkillUsageScope::All:
            if (own != nullptr) own->SetCharactersSelectable(true);
            if (other != nullptr) other->SetCharactersSelectable(true);
            break;
    }
}

int GamePlayManager::MaxBattleTurns() {
    const data::GameDatabase* database = data::GameDatabase::Current();
    return database != nullptr ? std::max(1, database->maxBattleTurns) : 300;
}

int GamePlayManager::CountDeadCharacters() const {
    const GamePlayFormation* party = playerFormation.Get();
    return party != nullptr ? party->CountDeadCharacters() : 0;
}

void GamePlayManager::OnRevive() {
    BaseGamePlayManager::OnRevive();
    if (GamePlayFormation* party = playerFormation.Get()) party->Revive();
    // A revive bought after running out of turns buys a fresh run of them.
    turnLimitFrom_ = turnCount_;
    BattleEvents::Emit([&](BattleObserver& o) { o.OnRevive(*this); });
    NewTurn();
}

void GamePlayManager::OnRewardVideo() {
    BaseGamePlayManager::OnRewardVideo();
    engine::Log::Info("Reward Video, click to edit code");
}

void GamePlayManager::Update() {
    if (const IBattlePanel* pause = uiPauseGame.Get(); pause != nullptr && pause->IsVisible()) {
        GetWorld().SetTimeScale(0);
        return;
    }
    const bool autoPlay = IsAutoPlay();
    if (autoPlay != isAutoPlayDirty_) {
        if (autoPlay) {
            if (IBattlePanel* menu = uiCharacterActionManager.Get()) menu->Hide();
            CharacterEntity* active = activeCharacter_.Get();
            if (active != nullptr && active->IsPlayerCharacter() && !active->IsDoingAction() &&
                ChoiceSource() == nullptr)
                AutoChoose(*active);
        }
        isAutoPlayDirty_ = autoPlay;
    }
    GetWorld().SetTimeScale((isEnding_ ? 1.0f : (IsSpeedMultiply() ? 2.0f : 1.0f)) *
                            PlaybackSpeed());
}

CharacterEntity* GamePlayManager::FindCharacter(const std::string& label) const {
    for (const GamePlayFormation* formation : {playerFormation.Get(), foeFormation.Get()}) {
        if (formation == nullptr) continue;
        for (BaseCharacterEntity* c : formation->CharacterList()) {
            if (CharacterLabel(c) == label) return dynamic_cast<CharacterEntity*>(c);
        }
    }
    return nullptr;
}

// The player's choice, from a tap, a script, auto play or a replay: the action first, then the
// target by its event-log label ("-": none, for a Self or All skill as auto play uses it). The
// same checks hold whoever calls: only for the party's waiting character, and only what
// DoAction accepts. Every accepted choice is told to the observers, which is what a replay
// records; a replay feeds it back here, so it never depends on how auto play picks.
bool GamePlayManager::ChooseAction(int action, const std::string& target) {
    CharacterEntity* active = activeCharacter_.Get();
    if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) return false;
    if (action != active->Action() && !active->SetAction(action)) return false;
    const bool started =
        target == "-" ? active->DoActionWithoutTarget() : active->DoAction(FindCharacter(target));
    if (!started) return false;
    const BattleChoice choice{turnCount_, CharacterLabel(active), action, target};
    BattleEvents::Emit([&](BattleObserver& o) { o.OnChoice(choice); });
    if (GamePlayFormation* party = playerFormation.Get()) party->SetCharactersSelectable(false);
    if (GamePlayFormation* foes = foeFormation.Get()) foes->SetCharactersSelectable(false);
    return true;
}

// Auto play for a party member: the random pick of RandomAction, drawn from a generator of its
// own and taken through ChooseAction like a tap. Its draws stay out of the battle's generator,
// so a replay that feeds the same choices back (drawing nothing) keeps every later hit roll.
// The party on auto play. The Smart policy's choice goes through ChooseAction like a tap, so a
// recorded battle replays whichever policy chose; should the rules refuse it (they should not),
// the turn still goes on the random way. Foes never come here: they choose by the battle's rules.
void GamePlayManager::AutoChoose(CharacterEntity& character) {
    if (&character != activeCharacter_.Get()) return;
    if (GetAutoPolicy() == AutoPolicy::Smart) {
        const AutoChoice choice =
            ChooseSmartAction(ReadAutoBattleState(character, TacticsAutoBattleQuery{}));
        if (ChooseAction(choice.action, choice.target)) return;
        character.ResetStates();
    }
    const CharacterEntity::RandomChoice pick = character.PickRandomAction(autoPlayRandom_);
    if (ChooseAction(pick.action, CharacterLabel(pick.target))) return;
    // Nothing the rules take (no living foe left to aim at): act as before, so the turn ends.
    character.RandomAction();
}

uint32_t GamePlayManager::AutoPlaySeed(uint32_t seed) {
    return seed ^ 0x9E3779B9u;
}

}  // namespace vantorra::battle
