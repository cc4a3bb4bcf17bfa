// ToggleSlider: a slider used as an on/off switch: a value of 5 or more turns it on, below 5 off.
#pragma once

#include "engine/Event.h"
#include "engine/widgets/Slider.h"

namespace vantorra::ui {

class ToggleSlider : public engine::Component {
public:
    engine::Event<> onTurnOn;
    engine::Event<> onTurnOff;

    void OnValueChanged(float value);

protected:
    void Start() override;
};

}  // namespace vantorra::ui
