// Toggle switching and its group rules.
#include "engine/widgets/Toggle.h"

#include "engine/widgets/ToggleGroup.h"

namespace vantorra::engine {

void Toggle::Awake() {
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = Group()) group->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving comes first, so a toggle is listed in one group at a time. Setting the same group
    // again moves the toggle to the end of its list.
    if (ToggleGroup* old = Group()) old->UnregisterToggle(this);
    group_ = group;
    if (group != nullptr) {
        group->RegisterToggle(this);
        // A toggle that joins while on wins: the others in the group go off and raise their
        // events.
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetCheckmark(GameObject* object) {
    checkmark_ = object;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = Checkmark()) mark->SetActive(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = Group();
    // Refused before anything changes, so neither the check mark nor the listeners see a switch.
    if (!on && group != nullptr && !group->AllowSwitchOff() && !group->AnyOtherOn(this)) {
        return;  // the group needs one toggle on, and this is it
    }
    // Set before the group is told, so listeners of the toggles being turned off already see this
    // one on. Its own event comes last.
    isOn_ = on;
    if (on && group != nullptr) group->NotifyToggleOn(this, notify);
    ShowCheckmark();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace vantorra::engine
