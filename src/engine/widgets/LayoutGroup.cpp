// Layout groups.
#include "engine/widgets/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ViewportCulling.h"

namespace vantorra::engine {

namespace {
// Sizes and places child rectangles in a column, a row or a grid. ApplyTree walks down the
// hierarchy and runs Arrange on each enabled group, which first fits its own rectangle to its
// content if asked, then reads the size back and places its children. Measuring runs the other
// way: ContentSize adds up PreferredSize of the children, which may ask a nested fitting group for
// its own ContentSize. Offsets are counted from the parent's upper-left corner, so y grows
// downwards here.
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// Relies on the anchors being numbered row by row from 0, three to a row: value 5 gives column 2
// here and row 1 in Row().
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

RectTransform* LayoutGroup::OwnRect() const {
    return Owner()->GetComponent<RectTransform>();
}

// Keeps the order of Children(), which is the order of placement. TakesPlace has already ruled out
// children with no RectTransform, so callers use the pointers unchecked.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> list;
    for (GameObject* child : Owner()->Children()) {
        if (TakesPlace(*child)) list.push_back(child->GetComponent<RectTransform>());
    }
    return list;
}

bool LayoutGroup::TakesPlace(const GameObject& child) {
    if (child.GetComponent<RectTransform>() == nullptr) return false;
    const auto* element = child.GetComponent<LayoutElement>();
    if (element != nullptr && element->IgnoreLayout()) return false;
    // Without the second condition, switching off a culled child would close its gap and shift
    // those after it.
    return child.ActiveSelf() || (element != nullptr && element->KeepPlaceWhenInactive());
}

float LayoutGroup::PreferredSize(const RectTransform& child, int axis) {
    if (auto* element = child.Owner()->GetComponent<LayoutElement>()) {
        const float v = axis == 0 ? element->PreferredWidth() : element->PreferredHeight();
        // Zero counts as a set size; only a negative value falls through to the next source.
        if (v >= 0) return v;
    }
    if (auto* group = child.Owner()->GetComponent<LayoutGroup>(); group && group->Enabled()) {
        // A group fits itself only along its main axis: x for a horizontal one, y for the others.
        // Its content is measured directly because parents are arranged first, so the child's
        // current size may still be from an earlier pass.
        const bool fits = group->FitContent() &&
                          ((axis == 1 && dynamic_cast<HorizontalLayoutGroup*>(group) == nullptr) ||
                           (axis == 0 && dynamic_cast<HorizontalLayoutGroup*>(group) != nullptr));
        if (fits) return group->ContentSize(axis);
    }
    return Axis(child.Size(), axis);
}

// With 100 available and 60 used, the offsets are 0, 20 or 40. Content that is too big makes the
// spare negative: 120 used and centred gives -10, spilling equally over both sides.
float LayoutGroup::AlignOffset(int axis, float available, float used) const {
    const int where = axis == 0 ? Column(alignment_) : Row(alignment_);
    const float spare = available - used;
    return where == 0 ? 0 : where == 1 ? spare / 2 : spare;
}

void LayoutGroup::ApplyTree(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    for (auto* group : root.GetComponents<LayoutGroup>()) {
        if (group->Enabled()) group->Arrange();
    }
    // Children come after this object's own groups, since Arrange may have just given them the
    // size their own groups lay out in.
    for (GameObject* child : root.Children()) ApplyTree(*child);
}

// --- vertical ---

float VerticalLayoutGroup::ContentSize(int axis) const {
    const auto children = LayoutChildren();
    if (axis == 1) {
        float total = padding_.top + padding_.bottom;
        for (auto* c : children) total += PreferredSize(*c, 1);
        // Gaps lie only between children: three of height 40 with spacing 10 and padding 5 need 10
        // + 120 + 20 = 150. The check also keeps the unsigned size() - 1 from wrapping when there
        // are none.
        if (children.size() > 1) total += spacing_ * static_cast<float>(children.size() - 1);
        return total;
    }
    float widest = 0;
    for (auto* c : children) widest = std::max(widest, PreferredSize(*c, 0));
    return padding_.left + padding_.right + widest;
}

void VerticalLayoutGroup::Arrange() {
    RectTransform* own = OwnRect();
    if (own == nullptr) return;
    // Must come before Size() is read, or the children would be aligned within the old height.
    if (fitContent_) own->SetSizeWithCurrentAnchors(1, ContentSize(1));
    const Vector2 size = own->Size();
    const float innerW = size.x - padding_.left - padding_.right;
    const float innerH = size.y - padding_.top - padding_.bottom;
    const auto children = LayoutChildren();
    float used = ContentSize(1) - padding_.top - padding_.bottom;
    float y = padding_.top + AlignOffset(1, innerH, used);
    for (auto* child : children) {
        const float h = PreferredSize(*child, 1);
        const float w = controlWidth_ ? innerW : PreferredSize(*child, 0);
        const float x = padding_.left + AlignOffset(0, innerW, w);
        child->PlaceInParent(x, y, w, h);
        y += h + spacing_;
    }
}

// --- horizontal ---

float HorizontalLayoutGroup::ContentSize(int axis) const {
    const auto children = LayoutChildren();
    if (axis == 0) {
        float total = padding_.left + padding_.right;
        for (auto* c : children) total += PreferredSize(*c, 0);
        if (children.size() > 1) total += spacing_ * static_cast<float>(children.size() - 1);
        return total;
    }
    float tallest = 0;
    for (auto* c : children) tallest = std::max(tallest, PreferredSize(*c, 1));
    return padding_.top + padding_.bottom + tallest;
}

void HorizontalLayoutGroup::Arrange() {
    RectTransform* own = OwnRect();
    if (own == nullptr) return;
    if (fitContent_) own->SetSizeWithCurrentAnchors(0, ContentSize(0));
    const Vector2 size = own->Size();
    const float innerW = size.x - padding_.left - padding_.right;
    const float innerH = size.y - padding_.top - padding_.bottom;
    const auto children = LayoutChildren();
    float widths = 0;
    for (auto* c : children) widths += PreferredSize(*c, 0);
    const float gaps = children.size() > 1 ? spacing_ * static_cast<float>(children.size() - 1) : 0;
    // Stretching children across shares the spare width equally.
    const float extra =
        controlWidth_ && !children.empty()
            ? std::max(0.0f, innerW - widths - gaps) / static_cast<float>(children.size())
            : 0;
    // Stretched children start at the left padding whatever the alignment, even when they are too
    // wide and extra is 0.
    float x = padding_.left + (controlWidth_ ? 0 : AlignOffset(0, innerW, widths + gaps));
    for (auto* child : children) {
        // Inner width 300, spacing 20 and children of 60 and 100 leave 120 spare, so they become
        // 120 and 160 wide.
        const float w = PreferredSize(*child, 0) + extra;
        const float h = controlHeight_ ? innerH : PreferredSize(*child, 1);
        const float y = padding_.top + AlignOffset(1, innerH, h);
        child->PlaceInParent(x, y, w, h);
        x += w + spacing_;
    }
}

// --- grid ---

int GridLayoutGroup::Columns() const {
    if (columns_ > 0) return columns_;
    const RectTransform* own = OwnRect();
    const float innerW = own != nullptr ? own->Size().x - padding_.left - padding_.right : 0;
    const float step = cellSize_.x + spacing_.x;
    // n columns need n cells but n - 1 gaps, hence the one added spacing: width 320, cells of 100
    // and spacing 10 give 330 / 110 = 3. The result is at least 1, as callers divide by it.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((innerW + spacing_.x) / step))) : 1;
}

// The row count rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows, and no children make
// none.
std::vector<float> GridLayoutGroup::RowHeights(const std::vector<RectTransform*>& children,
                                               int columns) const {
    std::vector<float> rows(
        (children.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns), 0.0f);
    for (size_t i = 0; i < children.size(); ++i) {
        float& row = rows[i / static_cast<size_t>(columns)];
        row = cellSize_.y > 0 ? cellSize_.y : std::max(row, PreferredSize(*children[i], 1));
    }
    return rows;
}

float GridLayoutGroup::ContentSize(int axis) const {
    const auto children = LayoutChildren();
    const int columns = Columns();
    if (axis == 0) {
        const int used = std::min<int>(columns, static_cast<int>(children.size()));
        return padding_.left + padding_.right + static_cast<float>(used) * cellSize_.x +
               static_cast<float>(std::max(0, used - 1)) * spacing_.x;
    }
    const auto rows = RowHeights(children, columns);
    float total = padding_.top + padding_.bottom;
    for (float h : rows) total += h;
    if (rows.size() > 1) total += spacing_.y * static_cast<float>(rows.size() - 1);
    return total;
}

void GridLayoutGroup::Arrange() {
    RectTransform* own = OwnRect();
    if (own == nullptr) return;
    if (fitContent_) own->SetSizeWithCurrentAnchors(1, ContentSize(1));
    const auto children = LayoutChildren();
    const int columns = Columns();
    const float innerW = own->Size().x - padding_.left - padding_.right;
    float cellW = cellSize_.x;
    // Divides by all columns, not just the occupied ones, so a single part-filled row does not
    // widen its cells further.
    if (controlWidth_)
        cellW =
            (innerW - spacing_.x * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    const int used = std::min<int>(columns, static_cast<int>(children.size()));
    const float blockW =
        static_cast<float>(used) * cellW + static_cast<float>(std::max(0, used - 1)) * spacing_.x;
    // The block is aligned as a whole, so a short last row starts at the same left edge as the
    // others.
    const float left = padding_.left + AlignOffset(0, innerW, blockW);
    const auto rows = RowHeights(children, columns);
    float y = padding_.top;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t i = r * static_cast<size_t>(columns) + static_cast<size_t>(c);
            if (i >= children.size()) break;
            const float h =
                cellSize_.y > 0 || controlHeight_ ? rows[r] : PreferredSize(*children[i], 1);
            children[i]->PlaceInParent(left + static_cast<float>(c) * (cellW + spacing_.x), y,
                                       cellW, h);
        }
        y += rows[r] + spacing_.y;
    }
    // Comes last, once every child has its place from this pass.
    if (auto* culling = Owner()->GetComponent<ViewportCulling>()) culling->Arranged();
}

}  // namespace vantorra::engine
