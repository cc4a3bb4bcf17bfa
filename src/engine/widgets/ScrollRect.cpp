// Scrolling.
#include "engine/widgets/ScrollRect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

// Uses the assigned viewport, or else the RectTransform on the scroll view's own object, so a
// setup without a separate viewport still scrolls. The result can be null, which callers check.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = Viewport()) return v;
    return Owner()->GetComponent<RectTransform>();
}

// The overhang of the content past the view on each axis: content 500 high in a view 200 high
// gives 300.
Vector2 ScrollRect::Range() const {
    const RectTransform* content = Content();
    const RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) return {};
    const Vector2 c = content->Size(), v = view->Size();
    // Content smaller than the view gives 0, not a negative range. Clamp() relies on this, because
    // std::clamp needs its lower bound not to exceed the upper.
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

// Measures where the content lies, then shifts the anchored position by the error alone, so the
// anchors and pivot need no separate handling. With a range of 300, content scrolled to 350 gets
// 300 - 350 = -50 added to p.y and drops back to the end. Where the range is 0, the content is
// pinned to the left or top edge.
void ScrollRect::Clamp() {
    RectTransform* content = Content();
    if (content == nullptr) return;
    const Vector2 range = Range();
    // Measured against the content's parent, which is the viewport.
    const Rect parent = content->ParentRect();
    const Rect r = content->GetRect();
    const float left = r.x - parent.x;                                     // 0 .. -range.x
    const float scrolled = (r.y + r.height) - (parent.y + parent.height);  // 0 .. range.y
    Vector2 p = content->AnchoredPosition();
    p.x += std::clamp(left, -range.x, 0.0f) - left;
    p.y += std::clamp(scrolled, 0.0f, range.y) - scrolled;
    content->SetAnchoredPosition(p);
}

// Scrolled distance is how far the content's top edge stands above the viewport's, since y points
// up. With a range of 300 and 75 scrolled, the result is 1 - 0.25 = 0.75. The early return also
// keeps the division away from a zero range.
float ScrollRect::VerticalNormalizedPosition() const {
    const RectTransform* content = Content();
    const Vector2 range = Range();
    if (content == nullptr || range.y <= 0) return 1;
    const Rect parent = content->ParentRect();
    const Rect r = content->GetRect();
    const float scrolled = (r.y + r.height) - (parent.y + parent.height);
    return 1 - std::clamp(scrolled / range.y, 0.0f, 1.0f);
}

// The inverse of the getter: 0.75 over a range of 300 wants 75 scrolled, and the content moves by
// the difference from where it is now. The position is limited to 0..1, so no Clamp() is needed
// afterwards.
void ScrollRect::SetVerticalNormalizedPosition(float position) {
    RectTransform* content = Content();
    const Vector2 range = Range();
    if (content == nullptr) return;
    const float want = (1 - std::clamp(position, 0.0f, 1.0f)) * range.y;
    const Rect parent = content->ParentRect();
    const Rect r = content->GetRect();
    const float scrolled = (r.y + r.height) - (parent.y + parent.height);
    Vector2 p = content->AnchoredPosition();
    p.y += want - scrolled;
    content->SetAnchoredPosition(p);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const RectTransform* content = Content();
    const Vector2 range = Range();
    if (content == nullptr || range.x <= 0) return 0;
    // Scrolling right moves the content left, so this offset runs from 0 down to -range.x: -100
    // over a range of 400 reads as 0.25.
    const float left = content->GetRect().x - content->ParentRect().x;
    return std::clamp(-left / range.x, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    RectTransform* content = Content();
    if (content == nullptr) return;
    const float want = -std::clamp(position, 0.0f, 1.0f) * Range().x;
    const float left = content->GetRect().x - content->ParentRect().x;
    Vector2 p = content->AnchoredPosition();
    p.x += want - left;
    content->SetAnchoredPosition(p);
}

// Compares the target and view rectangles as they stand before the move, and shifts the content by
// the overlap past one edge per axis. A target sticking out at both ends is aligned by its top or
// left edge, as that edge is tested first.
void ScrollRect::ScrollIntoView(const RectTransform& target) {
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) return;
    const Rect t = target.GetRect();
    const Rect v = view->GetRect();
    Vector2 p = content->AnchoredPosition();
    if (vertical_) {
        // With a view top at 200 and a target top at 260, the content goes down by 60.
        if (t.y + t.height > v.y + v.height)
            p.y -= (t.y + t.height) - (v.y + v.height);
        else if (t.y < v.y)
            p.y += v.y - t.y;
    }
    if (horizontal_) {
        if (t.x < v.x)
            p.x += v.x - t.x;
        else if (t.x + t.width > v.x + v.width)
            p.x -= (t.x + t.width) - (v.x + v.width);
    }
    content->SetAnchoredPosition(p);
    // Aligning a target near the content's edge could pull the content past its range.
    Clamp();
}

// There is no start position to record: OnDrag adds up the delta of each event.
void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = Content();
    if (content == nullptr) return;
    // Pointer deltas are divided by the canvas scale to become canvas units: 10 at scale 2 moves
    // the content 5.
    const float scale = content->CanvasScale();
    Vector2 p = content->AnchoredPosition();
    if (horizontal_) p.x += data.delta.x / scale;
    if (vertical_) p.y += data.delta.y / scale;
    content->SetAnchoredPosition(p);
    Clamp();
    // A list inside a row that scrolls the other way (a box's odds in a row of boxes): the
    // drag along the axis this view does not scroll moves the view around it.
    PointerEventData rest = data;
    // Only the axes this view does not scroll are passed on, in a copy, so the caller's event
    // keeps its full delta. The outer view does the same in turn, which carries a leftover up
    // through further nesting.
    rest.delta = {horizontal_ ? 0.0f : data.delta.x, vertical_ ? 0.0f : data.delta.y};
    if (rest.delta.x == 0 && rest.delta.y == 0) return;
    if (ScrollRect* outer = Outer()) outer->OnDrag(rest);
}

// The search starts at the parent, so a view never finds itself and OnDrag cannot recurse into the
// same object.
ScrollRect* ScrollRect::Outer() const {
    for (GameObject* o = Owner()->Parent(); o != nullptr; o = o->Parent())
        if (auto* scroll = o->GetComponent<ScrollRect>()) return scroll;
    return nullptr;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    Clamp();
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = Content();
    if (content == nullptr) return;
    Vector2 p = content->AnchoredPosition();
    // Wheel up shows what is above: the content moves down.
    if (vertical_)
        p.y -= data.scrollDelta.y * sensitivity_;
    else if (horizontal_)
        p.x += data.scrollDelta.y * sensitivity_;
    // In a view that scrolls only sideways this adds to the move from the ordinary wheel above, so
    // both wheel axes work there.
    if (horizontal_) p.x += data.scrollDelta.x * sensitivity_;
    content->SetAnchoredPosition(p);
    Clamp();
}

}  // namespace vantorra::engine
