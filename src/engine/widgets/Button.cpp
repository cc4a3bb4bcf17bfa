// Button clicks.
#include "engine/widgets/Button.h"

namespace vantorra::engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace vantorra::engine
