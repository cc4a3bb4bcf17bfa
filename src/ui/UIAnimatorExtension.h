// UIAnimatorExtension: shows and hides a panel through a boolean parameter of the animation state
// machine on the same object (animShowParam, "Show" by default), set every frame. The panel's root
// is therefore never deactivated; the authored animation shows and hides it.
#pragma once

#include <string>

#include "ui/AnimatorParameters.h"
#include "ui/BaseUIExtension.h"

namespace vantorra::ui {

class UIAnimatorExtension : public BaseUIExtension {
public:
    std::string animShowParam = "Show";
    bool isShowing = false;

    void Show() override { isShowing = true; }
    void Hide() override { isShowing = false; }
    bool IsVisible() const override { return isShowing; }

protected:
    void Update() override;

private:
    engine::Ref<AnimatorParameters> animator_;
};

}  // namespace vantorra::ui
