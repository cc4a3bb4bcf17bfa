// UIRatingStars: the win screen's three stars, lit up to the rating its animator holds (the win
// screen sets the animator's "Rating" when it shows).
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/widgets/Image.h"

namespace vantorra::engine {
class Animator;
class AnimatorController;
}  // namespace vantorra::engine

namespace vantorra::battle::screens {

class UIRatingStars final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Image>> stars;

    // A controller with the "Rating" number and one state, for the stars' animator.
    static std::shared_ptr<const engine::AnimatorController> RatingController();

protected:
    void LateUpdate() override;
};

}  // namespace vantorra::battle::screens
