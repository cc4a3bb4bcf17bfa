// Lighting the rating stars.
#include "battle/screens/UIRatingStars.h"

#include "battle/screens/UIWin.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace vantorra::battle::screens {

// Colours the rating stars from one integer that an animator holds, read again in each LateUpdate,
// so a new rating shows without a further call. RatingController declares that integer; its
// controller is built on the first call and then shared by later callers.
std::shared_ptr<const engine::AnimatorController> UIRatingStars::RatingController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("BattleRating");
        c->AddParameter(UIWin::ANIM_KEY_BATTLE_RATING, engine::AnimatorParameterType::Int);
        c->AddState("Shown", engine::MakeAnimationClip("Shown", 1.0f, true));
        return c;
    }();
    return controller;
}

void UIRatingStars::LateUpdate() {
    const engine::Animator* source = animator.Get();
    // Without an animator the rating counts as 0 and the stars are dimmed.
    const int rating = source != nullptr ? source->GetInteger(UIWin::ANIM_KEY_BATTLE_RATING) : 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        if (star == nullptr) continue;
        engine::Sprite sprite = star->GetSprite();
        // A rating of 2 lights indexes 0 and 1 and dims index 2.
        sprite.glyphColor = static_cast<int>(i) < rating ? engine::Color(1, 0.8f, 0.25f)
                                                         : engine::Color(0.35f, 0.37f, 0.45f);
        star->SetSprite(sprite);
    }
}

}  // namespace vantorra::battle::screens
