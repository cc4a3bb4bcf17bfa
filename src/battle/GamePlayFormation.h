// Battle formations: one side of the battlefield, a row of slot points that characters are placed
// into (from the player's selected formation and the helper, or from a wave of foes), walked
// into, counted alive or dead. The scenery row behind the battle is EnvironmentManager.h.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::battle {

class BaseCharacterEntity;
class CharacterEntity;
class GamePlayManager;

class BaseGamePlayFormation : public engine::Component {
public:
    using Slot = std::pair<int, engine::Ref<BaseCharacterEntity>>;

    std::vector<engine::Ref<engine::GameObject>> containers;
    engine::Ref<engine::GameObject> helperContainer;

    // Slot number -> character, in the order placed: ascending slots, the helper last.
    const std::vector<Slot>& Characters() const { return characters_; }
    // The living entries of Characters(), skipping any destroyed since.
    std::vector<BaseCharacterEntity*> CharacterList() const;
    int HelperPosition() const { return static_cast<int>(containers.size()); }

    virtual void SetFormationCharacters();
    virtual void SetCharacters(const std::vector<std::shared_ptr<player::PlayerItem>>& items);
    virtual BaseCharacterEntity* SetCharacter(int position,
                                              std::shared_ptr<player::PlayerItem> item);
    virtual BaseCharacterEntity* SetHelperCharacter(std::shared_ptr<player::PlayerItem> item);
    virtual void ClearCharacters();

protected:
    BaseCharacterEntity* Place(int position, engine::GameObject* container,
                               std::shared_ptr<player::PlayerItem> item);

private:
    std::vector<Slot> characters_;
};

class GamePlayFormation final : public BaseGamePlayFormation {
public:
    bool isPlayerFormation = false;
    engine::Ref<GamePlayFormation> foeFormation;

    GamePlayManager* Manager() const;

    BaseCharacterEntity* SetCharacter(int position,
                                      std::shared_ptr<player::PlayerItem> item) override;
    BaseCharacterEntity* SetHelperCharacter(std::shared_ptr<player::PlayerItem> item) override;
    void SetFormationCharacters() override;
    // The party fills itself once before its first frame; the battle manager calls this before
    // the entrance walk so that the order the engine runs Start hooks in never matters.
    void EnsureFilled();

    void Revive();
    bool IsAnyCharacterAlive() const;
    int CountDeadCharacters() const;
    void SetCharactersSelectable(bool selectable);
    void SetActiveDeadCharacters(bool isActive);
    bool TryGetHeadingToFoeRotation(engine::Quaternion& rotation) const;
    std::vector<CharacterEntity*> TurnCharacters() const;

    engine::RoutineHandle MoveCharactersToFormation(bool stillForceMoving);
    engine::Routine MoveCharactersToFormationRoutine(bool stillForceMoving);
    engine::RoutineHandle ForceCharactersPlayMoving(float duration);
    engine::Routine ForceCharactersPlayMovingRoutine(float duration);

protected:
    void Start() override;

private:
    void NotifyPlaced(BaseCharacterEntity* character);
    bool filled_ = false;
};

}  // namespace vantorra::battle
