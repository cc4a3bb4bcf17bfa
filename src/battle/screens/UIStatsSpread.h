// UIStatsSpread: keeps the floating stats views from covering each other. Each view stands over
// its character's head; when the party's back row stands close behind the front one, their views
// land on top of each other. After the views have followed their characters (the world's render
// hook runs after every LateUpdate), the lower views keep their place and each higher one that
// would overlap one already placed moves the shortest way clear of it (up, left or right),
// staying on the screen.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::battle::screens {

// The moves (in pixels, y up) that leave no two of `rects` overlapping: the lowest keep their
// place, each next one takes the nearest free spot inside `screen` (or stays, when none is free).
std::vector<engine::Vector2> SpreadApart(const std::vector<engine::Rect>& rects,
                                         engine::Rect screen, float gap);

class UIStatsSpread final : public engine::Component {
public:
    float gap = 2;

    // Spreads the active stats views under this object now.
    void Spread();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int hook_ = -1;
};

}  // namespace vantorra::battle::screens
