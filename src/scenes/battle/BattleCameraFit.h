// BattleCameraFit: keeps the two formations in view on any screen shape. The camera keeps its
// viewing direction and moves along it (and sideways on its up axis) until the battle's box fits
// between the top bar and the action menu, each time the screen changes size.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::scenes {

class BattleCameraFit final : public engine::Component {
public:
    engine::Vector3 areaMin{-10, 0, -6};
    engine::Vector3 areaMax{10, 2.6f, 6};
    // Screen fractions kept free: above for the top bar, below for the action menu.
    float topMargin = 0.12f;
    float bottomMargin = 0.26f;
    float sideMargin = 0.03f;

    void Fit();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace vantorra::scenes
