// BattleCameraFit: lays the battlefield out for the screen's shape and keeps it in view, each time
// the screen changes size. On a wide screen the two sides stand left and right, each in three
// ranks across and two rows deep, and the camera looks across the field from the front; on a tall
// one it turns to look from behind the party (the party below, the foes above), and each side
// stands in three lanes across and two ranks deep. Then the camera moves along its direction (and
// along its up axis) until every place, with a stats view over the back row's heads and under the
// front row's feet, fits between the turn-order strip and the action menu.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::scenes {

// The places of one side, formation-local on the party's side (+x towards the foes; the foes'
// side mirrors x): the five slots, then the helper.
using FieldPlaces = std::array<engine::Vector3, 6>;
const FieldPlaces& WideFieldPlaces();
const FieldPlaces& TallFieldPlaces();

class BattleCameraFit final : public engine::Component {
public:
    // The sides whose slot points are laid out; either may be unset.
    engine::Ref<engine::GameObject> partySide, foeSide;
    // Downward tilt of the camera, degrees, in each shape.
    float wideTilt = 50, tallTilt = 52;
    // How tall a figure stands (up to its stats view's point) and how wide it is, world units.
    float figureHeight = 2.0f;
    // How far each side's middle stands from the field's, world units along x.
    float wideSideX = 5.5f, tallSideX = 4.6f;

    void Fit();
    // The screen rect (pixels, y up) the figures and their views were fitted into.
    engine::Rect FreeArea() const { return free_; }
    // The part of it the figures themselves stand in (the views' room taken off).
    engine::Rect FigureArea() const { return figures_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void PlaceSides(bool wide);
    int fittedWidth_ = 0, fittedHeight_ = 0;
    engine::Rect free_, figures_;
};

}  // namespace vantorra::scenes
