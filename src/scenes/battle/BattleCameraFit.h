// BattleCameraFit: keeps the two formations in view on any screen shape, each time the screen
// changes size. On a wide screen the camera keeps its authored direction (the two sides left and
// right); on a tall one it turns to look from behind the party (the party below, the foes above),
// which uses the height. Then it moves along its direction (and along its up axis) until the
// battle's box fits between the top bar and the action menu.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::scenes {

class BattleCameraFit final : public engine::Component {
public:
    // Where the figures stand (slots, helper, lunges), up to the stats views over the back row.
    engine::Vector3 areaMin{-9.1f, 0, -5.0f};
    engine::Vector3 areaMax{9.1f, 3.4f, 5.0f};
    // Screen fractions kept free: above for the top bar, below for the action menu.
    float topMargin = 0.12f;
    float bottomMargin = 0.26f;
    float sideMargin = 0.03f;

    void Fit();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool haveAuthoredRotation_ = false;
    engine::Quaternion authoredRotation_;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace vantorra::scenes
