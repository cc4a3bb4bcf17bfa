// UICombatTextSpread: keeps the combat texts readable. Each text floats over the body it follows;
// two hits on one character, or on neighbours, would print over each other, and a rising number
// would run over the hp bars. After the texts have followed their bodies (the world's render hook
// runs after every LateUpdate), the oldest keep their place and each newer one that would touch
// one already placed, or a shown stats view, takes the nearest free spot (a step up or down,
// else beside), keeping the spot it had while that stays free so it does not jump about.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::battle::screens {

// The moves (in pixels, y up) that keep each of `texts`, in order, clear of the texts before it
// and of every rect of `keepClear`, inside `screen`; `previous[i]` is tried first. A text with
// no free spot keeps its previous move.
std::vector<engine::Vector2> PlaceClear(const std::vector<engine::Rect>& texts,
                                        const std::vector<engine::Vector2>& previous,
                                        const std::vector<engine::Rect>& keepClear,
                                        engine::Rect screen, float step);

class UICombatTextSpread final : public engine::Component {
public:
    // The stats views the texts keep off.
    engine::Ref<engine::GameObject> statsViews;
    float step = 6;

    // Places the texts under this object now.
    void Spread();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int hook_ = -1;
};

}  // namespace vantorra::battle::screens
