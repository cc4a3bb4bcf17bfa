// The drawing-order walk.
#include "engine/widgets/CanvasWalk.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectMask.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

namespace {
// Walks each enabled root canvas depth first, parents before children and siblings in child order,
// handing the callbacks a WidgetVisit with the alpha, input flags and clip gathered on the way
// down. That state is passed by value, so what one subtree adds never reaches its siblings.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that miss each other get size zero, not a negative one: spans 0..10 and 20..25
    // give a start of 20 and a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(GameObject& object, WidgetVisit state,
           const std::function<bool(const WidgetVisit&)>& enter,
           const std::function<void(const WidgetVisit&)>& leave) {
    if (!object.ActiveInHierarchy()) return;
    state.object = &object;
    for (auto* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        // This also drops what earlier groups on the same object contributed.
        if (group->IgnoreParentGroups()) {
            state.alpha = group->Alpha();
            state.interactable = group->Interactable();
            state.blocksRaycasts = group->BlocksRaycasts();
        } else {
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    auto* mask = object.GetComponent<RectMask>();
    auto* rect = object.GetComponent<RectTransform>();
    if (mask != nullptr && mask->Enabled() && rect != nullptr) {
        const Rect own = rect->ScreenRect();
        // The clip counts only once clipped is set, so the first mask replaces it instead of
        // intersecting.
        state.clip = state.clipped ? Intersect(state.clip, own) : own;
        state.clipped = true;
    }
    // Returning false skips the children, yet leave still runs, so each enter is paired with a
    // leave; inactive objects get neither.
    if (enter(state)) {
        for (GameObject* child : object.Children()) Visit(*child, state, enter, leave);
    }
    if (leave) leave(state);
}
}  // namespace

void WalkCanvases(const World& world, const std::function<bool(const WidgetVisit&)>& enter,
                  const std::function<void(const WidgetVisit&)>& leave) {
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        if (canvas->IsActiveAndEnabled()) Visit(*canvas->Owner(), WidgetVisit{}, enter, leave);
    }
}

}  // namespace vantorra::engine
