// ViewportCulling: on the content of a vertical scroll view laid out by a grid of fixed-height
// cells, keeps active only the children whose rows lie in the viewport (and a row either side);
// the others are switched off (no polling, no layout below them, no painting) and keep their
// places in the grid, so the content stays as tall as with every child shown. A list of 20,000
// cards then costs a frame what the few dozen in sight cost:
//   content->AddComponent<GridLayoutGroup>()->SetCellSize({120, 150});
//   content->AddComponent<ViewportCulling>();
// The choice is made when the grid is arranged, which happens before every hit test and every
// drawing, so it always follows the final sizes and the scroll. Children come back (and `onShow`
// runs for each) as the content scrolls; a child that code
// switched off itself is left alone and takes no place, as in any layout group. Without a grid
// of fixed row height, or in a scroll view that also scrolls sideways, every child stays on.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace vantorra::engine {

class GameObject;
class RectTransform;

class ViewportCulling : public Component {
public:
    // Run for a child switched back on, before it is next painted: a view catches up with what
    // changed while it was off.
    std::function<void(GameObject&)> onShow;

    // Brings the children in line with where the content stands now: a tool that scrolled by
    // hand calls it before it looks for a child on the screen.
    void Refresh();
    // A child just added at the end, not yet switched on: switched on when its cell is in
    // sight, else kept off in its place, so a list being filled wakes and draws nothing that
    // will not show.
    void Place(GameObject& child);

    // Switched off by a culling, keeping its place in the grid.
    static bool IsCulled(const GameObject& object);
    // The culling that holds `object`, when it is a culled child.
    static ViewportCulling* Holding(const GameObject& object);

    // Called by the grid after it placed its children (layouts run before every hit test and
    // every drawing): what shows is decided against the final sizes. Costs nothing when neither
    // the scroll nor the children changed.
    void Arranged();

private:
    // The rows in sight, [first, last], and the columns; false when every child must stay on.
    bool RowsInSight(int& first, int& last, int& columns) const;
    void Switch(GameObject& child, bool on);

    struct Seen {
        int first = -1, last = -1, columns = 0;
        size_t children = 0;
        bool culling = false;
        bool operator==(const Seen&) const = default;
    };
    Seen seen_;
};

}  // namespace vantorra::engine
