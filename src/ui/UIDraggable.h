// UIDraggable: lets the player drag a window by its background. It fades while dragged, comes to
// the front when clicked, dragged or activated, and is held inside the screen when let go.
#pragma once

#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::ui {

class UIDraggable : public engine::Component,
                    public engine::IPointerClickHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::RectTransform> windowRect;
    float offsetX = 0;
    float offsetY = 0;
    bool keepInScreen = true;
    bool setAsLastSiblingOnDrag = true;
    bool setAsLastSiblingOnActivate = true;
    float draggedOpacity = 0.7f;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // Moves the window back so that all of it is on screen (when keepInScreen).
    void KeepInScreen();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace vantorra::ui
