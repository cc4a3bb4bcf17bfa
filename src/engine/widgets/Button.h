// Button: raises OnClick() when clicked with the primary button while interactable.
#pragma once

#include "engine/Event.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/Selectable.h"

namespace vantorra::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    // A click while not interactable, so a screen can say why the button is off.
    Event<>& OnDisabledClick() { return onDisabledClick_; }
    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> onClick_;
    Event<> onDisabledClick_;
};

}  // namespace vantorra::engine
