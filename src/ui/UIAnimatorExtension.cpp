// Animated show and hide.
#include "ui/UIAnimatorExtension.h"

#include "engine/GameObject.h"

namespace vantorra::ui {

void UIAnimatorExtension::Update() {
    // The lookup repeats each frame until it succeeds, so an AnimatorParameters added after this
    // component is still found.
    if (!animator_) animator_ = Owner()->GetComponent<AnimatorParameters>();
    if (AnimatorParameters* animator = animator_.Get()) animator->SetBool(animShowParam, isShowing);
}

}  // namespace vantorra::ui
