// Slider value, visuals and pointer following.
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

bool Slider::Horizontal() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
}
// True where the value grows against the axis. Screen y points up, so TopToBottom is the reversed
// vertical direction.
bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::SetRange(float min, float max) {
    // Swapped bounds are put in order because std::clamp in Set() requires min_ <= max_.
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    // The current value is run through Set() again to fit the new bounds: 5 in a new range 0..3
    // becomes 3 and raises the event.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;  // a NaN would stick and poison every later comparison
    value = std::clamp(value, min_, max_);
    if (wholeNumbers_) value = std::round(value);
    // An unchanged value raises no event but is still redrawn, because its place may have moved: 5
    // sits at 0.5 in 0..10 and at 0.25 in 0..20.
    if (value == value_) {
        UpdateVisuals();
        return;
    }
    // Stored and drawn before the event, so a listener that reads Value() gets the new one, and
    // one that sets the same value again stops at the check above.
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

// A range of zero width reads as 0 instead of dividing by zero.
float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

// Turns the value into anchors along the slider's axis; the anchors of the other axis are read and
// written back as they were. At 0.25 the fill spans 0..0.25 and the handle sits at 0.25; reversed,
// they are 0.75..1 and 0.75.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    if (RectTransform* fill = fill_.Get()) {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        if (Reversed()) {
            lo = 1 - t;
            hi = 1;
        } else {
            lo = 0;
            hi = t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        const float at = Reversed() ? 1 - t : t;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

// Maps a screen point to a fraction of the area: with the left edge at 100 and a width of 200, x =
// 150 gives 0.25, or 0.75 when reversed. Points outside the area are limited by
// SetNormalizedValue().
void Slider::FollowPointer(Vector2 point) {
    auto* rect = Owner()->GetComponent<RectTransform>();
    if (rect == nullptr) return;
    // The handle travels over the fill's parent area when there is one.
    RectTransform* area = rect;
    if (RectTransform* fill = fill_.Get(); fill != nullptr && fill->Owner()->Parent() != nullptr) {
        if (auto* parent = fill->Owner()->Parent()->GetComponent<RectTransform>()) area = parent;
    }
    const Rect r = area->ScreenRect();
    point = point - grabOffset_;
    float t = Horizontal() ? (r.width > 0 ? (point.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (point.y - r.y) / r.height : 0);
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    // Cleared on each press, or a press on the track would reuse the offset of an earlier grab.
    grabOffset_ = {};
    if (RectTransform* handle = handle_.Get()) {
        const Rect h = handle->ScreenRect();
        if (h.Contains(data.position)) {
            // Distance from the handle's centre: a handle centred at 100 and pressed at 106 keeps
            // 6, so dragging to 126 places it at 120. The press itself leaves the value alone.
            grabOffset_ = data.position - Vector2{h.x + h.width / 2, h.y + h.height / 2};
            if (Horizontal())
                grabOffset_.y = 0;
            else
                grabOffset_.x = 0;
            return;
        }
    }
    FollowPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    // Uses the offset stored by the press that began this drag.
    FollowPointer(data.position);
}

}  // namespace vantorra::engine
