// Button: raises OnClick() when clicked with the primary button while interactable.
#pragma once

#include "engine/Event.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/Selectable.h"

namespace vantorra::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> onClick_;
};

}  // namespace vantorra::engine
