// Taps on the battlefield, cast through the camera onto the characters' colliders.
#include "battle/screens/BattleTapInput.h"

#include "battle/BattleEvents.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"

namespace vantorra::battle::screens {

void BattleTapInput::Start() {
    // A camera set beforehand is kept. The main camera is looked up only here, so if there is none
    // yet, Update logs the missing reference on a tap instead of searching again.
    if (!inputCamera) inputCamera = engine::Camera::Main();
}

bool BattleTapInput::IsTapOnTheScreens(engine::Vector2 point) const {
    const engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* widget = events != nullptr ? events->Raycast(point) : nullptr;
    if (widget == nullptr) return false;
    // A hit on either container or anything beneath it lets the tap through; an unset container is
    // skipped, so its views would block taps.
    for (const engine::GameObject* floating : {statsContainer.Get(), combatTextContainer.Get()}) {
        if (floating != nullptr && (widget == floating || widget->IsChildOf(floating)))
            return false;
    }
    return true;
}

void BattleTapInput::Update() {
    bool tapped = engine::Input::GetMouseButtonDown(0);
    // Only a touch that began this frame counts, so a finger held down does not choose again.
    for (int i = 0; !tapped && i < engine::Input::TouchCount(); ++i) {
        tapped = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    }
    if (!tapped) return;
    GamePlayManager* manager = GamePlayManager::Singleton();
    CharacterEntity* active = manager != nullptr ? manager->ActiveCharacter() : nullptr;
    // A non-null active character also proves manager non-null, which the unchecked uses below
    // rely on.
    if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) return;
    const engine::Camera* camera = inputCamera.Get();
    if (camera == nullptr) {
        manager->LogMissingOnce("inputCamera");
        return;
    }
    // Tested before the physics cast, or a tap on a button with a character behind it would also
    // choose that character.
    if (IsTapOnTheScreens(engine::Input::PointerPosition())) return;
    const auto hit = engine::Physics::Raycast(
        GetWorld(), camera->ScreenPointToRay(engine::Input::PointerPosition()));
    if (!hit || !hit->collider) return;
    // The collider may sit on a child object of the character, so the search climbs the parents.
    auto* target = hit->collider->Owner()->GetComponentInParent<CharacterEntity>();
    if (target != nullptr) manager->ChooseAction(active->Action(), CharacterLabel(target));
}

}  // namespace vantorra::battle::screens
