// Toast timing.
#include "ui/UIToast.h"

#include "engine/World.h"

namespace vantorra::ui {

// ShowText sets a countdown that Update runs down in unscaled time; at zero the object is switched
// off, and Shown then returns an empty string.
void UIToast::ShowText(const std::string& message) {
    if (text) text->SetText(message);
    remaining_ = duration;
    Owner()->SetActive(true);
}

std::string UIToast::Shown() const {
    return Owner()->ActiveSelf() && text ? text->GetText() : std::string();
}

void UIToast::Update() {
    remaining_ -= engine::Time::UnscaledDeltaTime();
    if (remaining_ <= 0) Owner()->SetActive(false);
}

}  // namespace vantorra::ui
