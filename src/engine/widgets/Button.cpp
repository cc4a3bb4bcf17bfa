// Button clicks.
#include "engine/widgets/Button.h"

namespace vantorra::engine {

// Ignores buttons other than 0, then raises one of two events depending on IsInteractable().
void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    if (!IsInteractable()) {
        onDisabledClick_.Invoke();
        return;
    }
    onClick_.Invoke();
}

}  // namespace vantorra::engine
