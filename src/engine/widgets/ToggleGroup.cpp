// Toggle group rules.
#include "engine/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/widgets/Toggle.h"

namespace vantorra::engine {

// A separate list in registration order, without refs whose toggle is gone. The loops below run
// over this copy, so a listener that registers or unregisters a toggle does not change the list
// being walked.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> list;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.Get()) list.push_back(t);
    }
    return list;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [&](const auto& r) { return r == toggle; })) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Refs that have gone empty are swept out along with the toggle.
    std::erase_if(toggles_, [&](const auto& r) { return r.Get() == toggle || !r; });
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto list = Toggles();
    return std::any_of(list.begin(), list.end(), [](const Toggle* t) { return t->IsOn(); });
}

// Lets Toggle::Set() tell whether turning `except` off would leave the group with none on.
bool ToggleGroup::AnyOtherOn(const Toggle* except) const {
    const auto list = Toggles();
    return std::any_of(list.begin(), list.end(),
                       [&](const Toggle* t) { return t != except && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) on.push_back(t);
    }
    return on;
}

// Expects `toggle` to be on already, and writes the others' state directly, without going back
// through Toggle::Set() and its group rules.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* other : Toggles()) {
        if (other == toggle || !other->IsOn()) continue;
        other->isOn_ = false;
        other->ShowCheckmark();
        if (notify) other->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles()) {
        if (!t->IsOn()) continue;
        // Toggle::Set() would refuse to turn off the last toggle of a group that needs one, so the
        // field is written here.
        t->isOn_ = false;
        t->ShowCheckmark();
        if (notify) t->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    const auto list = Toggles();
    // The empty check also guards front() below.
    if (allowSwitchOff_ || list.empty() || AnyTogglesOn()) return;
    // Goes through SetIsOn(), so the first registered toggle raises its event.
    list.front()->SetIsOn(true);
}

}  // namespace vantorra::engine
