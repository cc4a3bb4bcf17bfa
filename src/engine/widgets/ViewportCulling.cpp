// Which children of a scrolled grid are in sight.
#include "engine/widgets/ViewportCulling.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace vantorra::engine {

namespace {
// Walks up from the parent and accepts only a scroll rect whose content is this very object, so an
// outer scroll view around a nested one is passed over.
ScrollRect* ScrollOf(const GameObject& content) {
    const auto* rect = content.GetComponent<RectTransform>();
    for (GameObject* o = content.Parent(); o != nullptr; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->Content() == rect)
            return scroll;
    }
    return nullptr;
}
}  // namespace

// Being inactive is not enough: the keep-place flag tells a child culled here from one that other
// code switched off.
bool ViewportCulling::IsCulled(const GameObject& object) {
    if (object.ActiveSelf()) return false;
    const auto* element = object.GetComponent<LayoutElement>();
    return element != nullptr && element->KeepPlaceWhenInactive();
}

ViewportCulling* ViewportCulling::Holding(const GameObject& object) {
    if (!IsCulled(object) || object.Parent() == nullptr) return nullptr;
    return object.Parent()->GetComponent<ViewportCulling>();
}

// A false result can still leave values in the out parameters, so callers test it before using the
// rows.
bool ViewportCulling::RowsInSight(int& first, int& last, int& columns) const {
    if (!Enabled()) return false;
    const auto* grid = Owner()->GetComponent<GridLayoutGroup>();
    const auto* content = Owner()->GetComponent<RectTransform>();
    const ScrollRect* scroll = ScrollOf(*Owner());
    if (grid == nullptr || !grid->Enabled() || content == nullptr || scroll == nullptr ||
        scroll->Horizontal() || grid->CellSize().y <= 0)
        return false;
    const RectTransform* viewport =
        scroll->Viewport() != nullptr ? scroll->Viewport() : content->ParentRectTransform();
    if (viewport == nullptr) return false;
    const Rect v = viewport->GetRect();
    const Rect c = content->GetRect();
    // How far the content's top stands above the viewport's (canvas units, y up).
    const float above = (c.y + c.height) - (v.y + v.height);
    const float step = grid->CellSize().y + grid->Spacing().y;
    if (step <= 0) return false;
    // Rows count downwards from the first cell's top edge. With a step of 160, a top of 400 and a
    // viewport 600 high, 400 / 160 floors to 2 and 1000 / 160 to 6, so rows 1 to 7 stay on.
    const float top = above - grid->GetPadding().top;
    // A row either side, so a card sliding in is already drawn.
    first = std::max(0, static_cast<int>(std::floor(top / step)) - 1);
    last = static_cast<int>(std::floor((top + v.height) / step)) + 1;
    columns = grid->Columns();
    // A positive column count here is what lets Place divide by it.
    return last >= 0 && columns > 0;
}

// Does nothing for a child already in the wanted state, and never wakes one that is inactive
// without the flag.
void ViewportCulling::Switch(GameObject& child, bool on) {
    auto* element = child.GetComponent<LayoutElement>();
    if (on) {
        if (!IsCulled(child)) return;
        element->SetKeepPlaceWhenInactive(false);
        child.SetActive(true);
        if (onShow) onShow(child);
        return;
    }
    if (!child.ActiveSelf()) return;
    if (element == nullptr) element = child.AddComponent<LayoutElement>();
    // Flagged before it goes inactive, so it is at no moment an inactive child without a place.
    element->SetKeepPlaceWhenInactive(true);
    child.SetActive(false);
}

void ViewportCulling::Refresh() {
    Seen now;
    now.culling = RowsInSight(now.first, now.last, now.columns);
    now.children = Owner()->ChildSlotCount();
    // Stored before the switching, so an Arranged call made from onShow with the same rows and
    // child count returns early.
    seen_ = now;
    int index = 0;
    for (GameObject* child : Owner()->Children()) {
        // Only children that take a cell advance the index; in 4 columns, index 9 is row 2.
        if (!LayoutGroup::TakesPlace(*child)) continue;
        const int row = now.columns > 0 ? index / now.columns : 0;
        ++index;
        Switch(*child, !now.culling || (row >= now.first && row <= now.last));
    }
}

void ViewportCulling::Place(GameObject& child) {
    int first = 0, last = 0, columns = 0;
    // The child is the last one; counting every child as a cell is near enough, and the next
    // arrangement (the child count changed) settles it.
    const bool culling = RowsInSight(first, last, columns);
    // The child must already be attached: as the 21st in 4 columns it has index 20, row 5.
    const int row = culling ? static_cast<int>(Owner()->ChildSlotCount() - 1) / columns : 0;
    if (!culling || (row >= first && row <= last)) {
        child.SetActive(true);
        return;
    }
    auto* element = child.GetComponent<LayoutElement>();
    if (element == nullptr) element = child.AddComponent<LayoutElement>();
    // The child is still inactive, so the flag alone makes it culled and a later Refresh can wake
    // it.
    element->SetKeepPlaceWhenInactive(true);
}

void ViewportCulling::Arranged() {
    Seen now;
    now.culling = RowsInSight(now.first, now.last, now.columns);
    now.children = Owner()->ChildSlotCount();
    // Whole rows are compared, so a scroll that leaves both end rows unchanged also stops here.
    if (now == seen_) return;  // nothing moved: a still frame costs nothing here
    Refresh();
}

}  // namespace vantorra::engine
