// Selectable state and tint.
#include "engine/widgets/Selectable.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"

namespace vantorra::engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupsAllow();
}

// Interactability from the canvas groups on this object and above it: a group that is switched
// on and not interactable locks; one that ignores the groups above ends the walk. Over the groups
// found the last time the hierarchy changed.
namespace {

// Straight over the components: a list made for each parent of each widget was most of the cost
// of rebuilding these after a hierarchy change.
void CollectGroups(const GameObject* object, std::vector<Ref<CanvasGroup>>& groups) {
    for (const auto& component : object->Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) groups.emplace_back(group);
    }
}

// The groups above the last parent asked for, as of one hierarchy version: the widgets of a list
// share their parent, so thousands of cards walk their common ancestors once, not once each.
struct ParentGroups {
    const World* world = nullptr;
    Ref<GameObject> parent;  // a handle, so that a new object at a freed one's address differs
    uint64_t version = 0;
    std::vector<Ref<CanvasGroup>> groups;
};

}  // namespace

bool Selectable::GroupsAllow() const {
    const World& world = GetWorld();
    const uint64_t version = world.HierarchyVersion();
    if (version != groupsVersion_) {
        groups_.clear();
        CollectGroups(Owner(), groups_);
        if (const GameObject* parent = Owner()->Parent()) {
            static ParentGroups last;
            if (last.world != &world || last.parent.Get() != parent || last.version != version) {
                last.groups.clear();
                for (const GameObject* o = parent; o != nullptr; o = o->Parent())
                    CollectGroups(o, last.groups);
                last.world = &world;
                last.parent = const_cast<GameObject*>(parent);
                last.version = version;
            }
            groups_.insert(groups_.end(), last.groups.begin(), last.groups.end());
        }
        groupsVersion_ = version;
    }
    for (const Ref<CanvasGroup>& ref : groups_) {
        const CanvasGroup* group = ref.Get();
        if (group == nullptr || !group->Enabled()) continue;
        if (!group->Interactable()) return false;
        if (group->IgnoreParentGroups()) return true;
    }
    return true;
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
