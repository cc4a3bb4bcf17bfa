// BattleCameraFit: keeps the battlefield in view, each time the screen changes size. The field
// itself is the same in every shape (BattleFieldPlaces): each side in three ranks across and two
// rows deep, so the rules walk, throw and wait the same on a phone held upright as in
// `vantorra battle`, and a seed plays one battle everywhere. Only the camera changes: on a wide
// screen it looks across the field from the front, the sides left and right; on a tall one it
// turns to look from behind the party (the party below, the foes above, each side two lanes
// across). Then it moves along its direction (and along its up and right axes) until every place
// with its stats view fits between the turn-order strip and the action menu.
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
const FieldPlaces& BattleFieldPlaces();
// How far each side's middle stands from the field's, world units along x.
inline constexpr float kBattleSideX = 5.5f;

class BattleCameraFit final : public engine::Component {
public:
    // The sides whose slot points are kept in view; either may be unset.
    engine::Ref<engine::GameObject> partySide, foeSide;
    // Downward tilt of the camera, degrees, in each shape.
    float wideTilt = 50, tallTilt = 44;
    // How tall a figure stands (up to its stats view's point) and how wide it is, world units.
    float figureHeight = 2.0f;

    void Fit();
    // The screen rect (pixels, y up) the figures and their views were fitted into.
    engine::Rect FreeArea() const { return free_; }
    // The part of it the figures themselves stand in (the views' room taken off).
    engine::Rect FigureArea() const { return figures_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int fittedWidth_ = 0, fittedHeight_ = 0;
    engine::Rect free_, figures_;
};

}  // namespace vantorra::scenes
