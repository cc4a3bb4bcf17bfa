// AutoDestroy: a countdown in game time that ends in destroying its object.
#include "engine/animation/AutoDestroy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::engine {

void AutoDestroy::Start() {
    if (startsOnCreate_ && !counting_) DestroyIn(lifeTime_);
}

void AutoDestroy::DestroyIn(float seconds) {
    counting_ = true;
    dueTime_ = GetWorld().Time().time + std::max(0.0f, seconds);
}

float AutoDestroy::Remaining() const {
    if (!counting_) return 0;
    return static_cast<float>(std::max(0.0, dueTime_ - GetWorld().Time().time));
}

// Checked every frame rather than handed to World::Destroy with a delay, so the countdown can
// be restarted. Like every Update, it waits while the object is inactive.
void AutoDestroy::Update() {
    // Frame times are floats (0.02f is a hair under 0.02), so "due" allows for a microsecond.
    if (!counting_ || GetWorld().Time().time + 1e-6 < dueTime_) return;
    counting_ = false;
    GetWorld().Destroy(Owner());
}

}  // namespace vantorra::engine
