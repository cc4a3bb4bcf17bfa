// ScrollRect: a viewport (clipped by a RectMask) over a taller or wider content rectangle, moved
// by dragging or the wheel and always held inside its range. The content is expected to hang from
// the viewport's top-left corner (a layout group with FitContent sizes it).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float v) { sensitivity_ = v; }

    // 1 at the top, 0 at the bottom; 1 when the content fits.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // 0 at the left, 1 at the right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    // Scrolls the least needed to show the whole of a descendant's rectangle.
    void ScrollIntoView(const RectTransform& target);
    // Holds the content inside its range (after its size changed).
    void Clamp();

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override { Clamp(); }

private:
    Vector2 Range() const;  // how far the content can move (canvas units)
    RectTransform* ViewRect() const;
    ScrollRect* Outer() const;  // the nearest scroll view this one sits in

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    float sensitivity_ = 40;
};

}  // namespace vantorra::engine
