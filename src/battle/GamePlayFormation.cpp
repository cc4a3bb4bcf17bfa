// Filling formations from the player's selected formation, the helper and waves; walking in;
// the living and the dead.
#include "battle/GamePlayFormation.h"

#include "battle/BattleAssets.h"
#include "battle/BattleScreens.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

namespace {
// Used only when Manager() gives no battle manager; otherwise the walk takes the manager's
// formationMoveSpeed.
constexpr float kDefaultFormationMoveSpeed = 5;

void DestroyChildren(engine::GameObject* point) {
    if (point == nullptr) return;
    for (engine::GameObject* child : point->Children()) {
        // Out of the battle at once (colliders, updates, turn order), gone at the end of the frame.
        child->SetActive(false);
        child->GetWorld().Destroy(child);
    }
}
}  // namespace

// "Living" means that the object still exists, not that it has Hp: a character at 0 Hp stays in
// the list, and Revive, CountDeadCharacters and SetActiveDeadCharacters depend on that.
std::vector<BaseCharacterEntity*> BaseGamePlayFormation::CharacterList() const {
    std::vector<BaseCharacterEntity*> list;
    list.reserve(characters_.size());
    for (const auto& [position, character] : characters_) {
        if (BaseCharacterEntity* live = character.Get()) list.push_back(live);
    }
    return list;
}

// Clears first, so with no current player the slots end up empty. Slots without a record or an
// item are skipped and leave a gap; the others keep their own slot numbers.
void BaseGamePlayFormation::SetFormationCharacters() {
    ClearCharacters();
    const std::shared_ptr<player::Player> current = player::Player::CurrentPlayer();
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (current != nullptr) {
        const std::string& formationId = current->SelectedFormation();
        // Needed only for the row. When the formation is not found, the characters are still
        // placed, just without a SetRow call.
        const data::Formation* const* formation =
            database != nullptr ? database->Formations().Find(formationId) : nullptr;
        for (int slot = 0; slot < static_cast<int>(containers.size()); ++slot) {
            std::shared_ptr<player::PlayerFormation> record;
            if (!player::PlayerFormation::TryGetData(formationId, slot, record) ||
                record == nullptr)
                continue;
            if (record->ItemId().empty()) continue;
            std::shared_ptr<player::PlayerItem> item =
                player::PlayerItem::DataMap().Find(record->ItemId());
            // SetCharacter is virtual, so in a GamePlayFormation this also tells the battle
            // observers about the placement. It can return null, for example when the item's model
            // is not found, hence the check below.
            BaseCharacterEntity* placed = item != nullptr ? SetCharacter(slot, item) : nullptr;
            if (placed != nullptr && formation != nullptr && *formation != nullptr)
                placed->SetRow((*formation)->RowOf(slot));
        }
    }
    const std::shared_ptr<player::Player>& helper = BaseGamePlayManager::Helper();
    if (helper != nullptr && !helper->MainCharacter().empty() && database != nullptr &&
        database->Items().Contains(helper->MainCharacter()) && helperContainer) {
        // The helper gets an item built here from its main character's id and experience. It is
        // handed straight to the slot and not added to PlayerItem's data map here.
        auto item = std::make_shared<player::PlayerItem>();
        item->SetId("_Helper");
        item->SetDataId(helper->MainCharacter());
        item->SetExp(helper->MainCharacterExp());
        SetHelperCharacter(item);
    }
}

// Pairs items with slots by index and stops at the shorter list: with 3 containers and 5 items the
// last two are dropped. A null item leaves its slot empty without shifting the rest, so {a, null,
// c} fills slots 0 and 2. NextWave relies on this when it uses the slot number to look up a foe's
// row.
void BaseGamePlayFormation::SetCharacters(
    const std::vector<std::shared_ptr<player::PlayerItem>>& items) {
    ClearCharacters();
    for (size_t i = 0; i < containers.size() && i < items.size(); ++i)
        SetCharacter(static_cast<int>(i), items[i]);
}

BaseCharacterEntity* BaseGamePlayFormation::SetCharacter(int position,
                                                         std::shared_ptr<player::PlayerItem> item) {
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (position < 0 || item == nullptr || position >= static_cast<int>(containers.size()))
        return nullptr;
    return Place(position, containers[static_cast<size_t>(position)].Get(), std::move(item));
}

// The helper's slot number is containers.size(), one past the last ordinary slot: with 5
// containers (0 to 4) it is 5, so it can't clash with them.
BaseCharacterEntity* BaseGamePlayFormation::SetHelperCharacter(
    std::shared_ptr<player::PlayerItem> item) {
    if (!helperContainer || item == nullptr) return nullptr;
    return Place(HelperPosition(), helperContainer.Get(), std::move(item));
}

// Shared by both setters, which have already ruled out a null item; it is dereferenced at once.
// The data, container and model checks come before anything is removed, so when one of them fails
// the slot keeps its present occupant.
BaseCharacterEntity* BaseGamePlayFormation::Place(int position, engine::GameObject* container,
                                                  std::shared_ptr<player::PlayerItem> item) {
    const data::CharacterItem* character = item->CharacterData();
    if (character == nullptr || container == nullptr) return nullptr;
    if (character->model.Empty()) {
        engine::Log::Warning("Character's model is empty, this MUST be set");
        return nullptr;
    }
    const engine::Prefab* model =
        BattleAssets::Of(GetWorld()).Find(AssetKind::Model, character->model);
    if (model == nullptr) return nullptr;
    DestroyChildren(container);
    // Keeps at most one entry per slot number. The new entry is appended, so a character put into
    // an occupied slot moves to the end of the order.
    std::erase_if(characters_, [&](const Slot& slot) { return slot.first == position; });

    engine::GameObject* copy = model->Instantiate(nullptr);
    auto* entity = copy->GetComponent<BaseCharacterEntity>();
    if (entity == nullptr) {
        engine::Log::Warning("Battle: the model \"" + character->model.id + "\" of \"" +
                             character->Id() + "\" has no battle character on it; it is left out");
        // The copy is already in the world, so it must be destroyed here. The former occupant is
        // gone by now, and the slot stays empty.
        GetWorld().Destroy(copy);
        return nullptr;
    }
    entity->SetFormation(this, position, container);
    entity->SetItem(std::move(item));
    characters_.emplace_back(position, entity);
    return entity;
}

// Empties the containers themselves, so children that were never entered in characters_ go too.
void BaseGamePlayFormation::ClearCharacters() {
    for (const auto& container : containers) DestroyChildren(container.Get());
    DestroyChildren(helperContainer.Get());
    characters_.clear();
}

// --- the battle's formation ---

GamePlayManager* GamePlayFormation::Manager() const {
    return GamePlayManager::Singleton();
}

// Foes are not filled here; their characters come from the manager's NextWave.
void GamePlayFormation::Start() {
    if (isPlayerFormation) EnsureFilled();
}

// Both Start and the manager's Start call this. Whichever runs first fills the party, and the
// other finds filled_ set and does nothing.
void GamePlayFormation::EnsureFilled() {
    if (!filled_) SetFormationCharacters();
}

// A direct call refills every time; only EnsureFilled looks at the flag.
void GamePlayFormation::SetFormationCharacters() {
    filled_ = true;
    BaseGamePlayFormation::SetFormationCharacters();
}

BaseCharacterEntity* GamePlayFormation::SetCharacter(int position,
                                                     std::shared_ptr<player::PlayerItem> item) {
    BaseCharacterEntity* character = BaseGamePlayFormation::SetCharacter(position, std::move(item));
    NotifyPlaced(character);
    return character;
}

BaseCharacterEntity* GamePlayFormation::SetHelperCharacter(
    std::shared_ptr<player::PlayerItem> item) {
    BaseCharacterEntity* character = BaseGamePlayFormation::SetHelperCharacter(std::move(item));
    NotifyPlaced(character);
    return character;
}

// The stats views listen for this (BattleStatsViews); a battle without its screens has none.
void GamePlayFormation::NotifyPlaced(BaseCharacterEntity* character) {
    // A dynamic_cast of null gives null, so a failed placement ends here just like a character
    // that is not a CharacterEntity.
    auto* entity = dynamic_cast<CharacterEntity*>(character);
    if (entity == nullptr || Manager() == nullptr) return;
    BattleEvents::Emit([&](BattleObserver& o) { o.OnCharacterPlaced(*entity); });
}

void GamePlayFormation::Revive() {
    for (BaseCharacterEntity* character : CharacterList()) character->Revive();
}

// False for an empty formation as well: EndOfBattleOrNextTurn then takes a foe side with nobody
// placed as beaten, and an empty party as a defeat.
bool GamePlayFormation::IsAnyCharacterAlive() const {
    for (BaseCharacterEntity* character : CharacterList()) {
        if (character->Hp() > 0) return true;
    }
    return false;
}

int GamePlayFormation::CountDeadCharacters() const {
    int dead = 0;
    for (BaseCharacterEntity* character : CharacterList()) {
        if (character->Hp() <= 0) ++dead;
    }
    return dead;
}

void GamePlayFormation::SetCharactersSelectable(bool selectable) {
    for (CharacterEntity* character : TurnCharacters()) character->selectable = selectable;
}

// Hp is read at the time of each call. MoveToNextWave hides the dead for the walk and shows them
// again afterwards; one whose Hp rose in between would be passed over by the second call and stay
// inactive.
void GamePlayFormation::SetActiveDeadCharacters(bool isActive) {
    for (BaseCharacterEntity* character : CharacterList()) {
        if (character->Hp() <= 0) character->Owner()->SetActive(isActive);
    }
}

// The direction runs from this formation to the foe's: from z -5 to z 5 it is (0, 0, 10). Without
// a foe formation the result is false and the rotation is set to identity.
bool GamePlayFormation::TryGetHeadingToFoeRotation(engine::Quaternion& rotation) const {
    const GamePlayFormation* foe = foeFormation.Get();
    if (foe == nullptr) {
        rotation = engine::Quaternion::Identity();
        return false;
    }
    rotation = engine::Quaternion::LookRotation(foe->Owner()->Position() - Owner()->Position());
    return true;
}

// Keeps the placement order and includes characters at 0 Hp, so callers such as GetAllies and
// GetFoes filter by Hp themselves.
std::vector<CharacterEntity*> GamePlayFormation::TurnCharacters() const {
    std::vector<CharacterEntity*> list;
    list.reserve(Characters().size());
    for (const auto& [position, character] : Characters()) {
        if (auto* entity = dynamic_cast<CharacterEntity*>(character.Get())) list.push_back(entity);
    }
    return list;
}

engine::RoutineHandle GamePlayFormation::MoveCharactersToFormation(bool stillForceMoving) {
    return StartRoutine(MoveCharactersToFormationRoutine(stillForceMoving));
}

engine::Routine GamePlayFormation::MoveCharactersToFormationRoutine(bool stillForceMoving) {
    const GamePlayManager* manager = Manager();
    const float speed =
        manager != nullptr ? manager->formationMoveSpeed : kDefaultFormationMoveSpeed;
    for (CharacterEntity* character : TurnCharacters()) {
        // With true the flag is still set when this routine ends. StartGame follows it with
        // ForceCharactersPlayMoving, whose end clears it.
        character->forcePlayMoving = stillForceMoving;
        if (engine::GameObject* container = character->Container())
            character->MoveTo(container->Position(), speed);
    }
    co_await engine::NextFrame();
    for (;;) {
        bool moving = false;
        // The list is read anew each frame, so a character destroyed on the way drops out instead
        // of being waited for.
        for (CharacterEntity* character : TurnCharacters())
            moving = moving || character->IsMovingToTarget();
        if (!moving) co_return;
        co_await engine::NextFrame();
    }
}

engine::RoutineHandle GamePlayFormation::ForceCharactersPlayMoving(float duration) {
    return StartRoutine(ForceCharactersPlayMovingRoutine(duration));
}

engine::Routine GamePlayFormation::ForceCharactersPlayMovingRoutine(float duration) {
    for (CharacterEntity* character : TurnCharacters()) character->forcePlayMoving = true;
    co_await engine::WaitSeconds(duration);
    // Fetched again after the wait, because characters from the first list may have been destroyed
    // meanwhile.
    for (CharacterEntity* character : TurnCharacters()) character->forcePlayMoving = false;
}

}  // namespace vantorra::battle
