// Component state changes that the world turns into hooks.
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {

// Passes enabling, disabling and routine requests on to the world, while messages by name are
// answered from the component's own handler list. The world is reached through the owner, so
// whatever calls GetWorld needs the component to be attached first.
World& Component::GetWorld() const { return owner_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored at this point; under an inactive object the world is simply not
    // told.
    if (owner_ == nullptr || !owner_->ActiveInHierarchy() || IsDestroyed()) return;
    if (enabled) {
        GetWorld().ActivateComponent(*this);
    } else {
        GetWorld().GoDormant(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy() && !IsDestroyed();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().StopRoutine(handle.State()); }

void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

void Component::ListenTo(std::string message, std::function<void(const std::any&)> handler) {
    messageHandlers_.emplace_back(std::move(message), std::move(handler));
}

bool Component::HandleMessage(std::string_view message, const std::any& argument) {
    bool handled = false;
    for (size_t i = 0; i < messageHandlers_.size(); ++i) {
        if (messageHandlers_[i].first == message) {
            // Copied because a handler that calls ListenTo may reallocate the list. Handlers it
            // adds for the same message still run in this pass.
            auto handler = messageHandlers_[i].second;
            handler(argument);
            handled = true;
        }
    }
    return handled;
}

}  // namespace vantorra::engine
