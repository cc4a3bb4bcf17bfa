// Slider: a value in [MinValue, MaxValue] set by pressing or dragging along its rectangle; the
// fill rectangle grows and the handle moves with the value. A press on the handle keeps the
// handle's offset, so grabbing it does not make it jump.
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"

namespace vantorra::engine {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Re-clamps the value (raising OnValueChanged if it moves).
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction, UpdateVisuals(); }
    void SetFillRect(RectTransform* rect) { fill_ = rect, UpdateVisuals(); }
    void SetHandleRect(RectTransform* rect) { handle_ = rect, UpdateVisuals(); }
    Event<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    bool UseDragThreshold() const override { return false; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vector2 screenPoint);
    bool Horizontal() const;
    bool Reversed() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Vector2 grabOffset_;
    Event<float> onValueChanged_;
};

}  // namespace vantorra::engine
