// Slider switch.
#include "ui/ToggleSlider.h"

#include "engine/GameObject.h"

namespace vantorra::ui {

void ToggleSlider::Start() {
    auto* slider = Owner()->GetComponent<engine::Slider>();
    if (slider == nullptr) return;
    engine::Ref<engine::Component> self(this);
    // Removing first keeps a single subscription if this runs again on the same slider.
    slider->OnValueChanged().Remove(this, "OnValueChanged");
    slider->OnValueChanged().Add(this, "OnValueChanged", [self, this](float value) {
        if (self) OnValueChanged(value);
    });
}

void ToggleSlider::OnValueChanged(float value) {
    // Runs on each value change, not only on crossing 5: moving from 6 to 7 raises onTurnOn again.
    if (value >= 5) {
        onTurnOn.Invoke();
    } else {
        onTurnOff.Invoke();
    }
}

}  // namespace vantorra::ui
