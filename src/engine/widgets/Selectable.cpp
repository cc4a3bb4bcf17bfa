// Selectable state and tint.
#include "engine/widgets/Selectable.h"

#include "engine/GameObject.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"

namespace vantorra::engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupsAllowInteraction(Owner());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    const EventSystem* events = EventSystem::Current();
    if (events == nullptr) return State::Normal;
    if (events->IsPressing(Owner())) return State::Pressed;
    const GameObject* hovered = events->Hovered();
    if (hovered != nullptr && hovered->IsChildOf(Owner())) return State::Highlighted;
    return State::Normal;
}

void Selectable::LateUpdate() {
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr) return;
    switch (CurrentState()) {
        case State::Normal:
            graphic->SetTint(colors_.normal);
            break;
        case State::Highlighted:
            graphic->SetTint(colors_.highlighted);
            break;
        case State::Pressed:
            graphic->SetTint(colors_.pressed);
            break;
        case State::Disabled:
            graphic->SetTint(colors_.disabled);
            break;
    }
}

void Selectable::OnDisable() {
    if (Graphic* graphic = TargetGraphic()) graphic->SetTint(colors_.normal);
}

}  // namespace vantorra::engine
