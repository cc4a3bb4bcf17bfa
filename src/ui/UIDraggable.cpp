// Window dragging.
#include "ui/UIDraggable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/widgets/Screen.h"

namespace vantorra::ui {

using namespace engine;

void UIDraggable::Awake() {
    // References assigned beforehand are kept; the lookup only fills the gaps.
    if (!group) group = Owner()->GetComponent<CanvasGroup>();
    if (!windowRect) windowRect = Owner()->GetComponent<RectTransform>();
}

void UIDraggable::OnEnable() {
    if (setAsLastSiblingOnActivate) Owner()->SetAsLastSibling();
}

void UIDraggable::OnPointerClick(PointerEventData&) {
    if (setAsLastSiblingOnDrag) Owner()->SetAsLastSibling();
}

void UIDraggable::OnBeginDrag(PointerEventData& data) {
    // Where the pointer grabbed the window, not where it is once the drag threshold is passed:
    // measured from there the window would jump away from the pointer by the threshold.
    const Vector2 pointer = data.pressPosition;
    if (RectTransform* rect = windowRect.Get()) {
        // The offset runs from pointer to window. A window at (300, 200) pressed at (320, 250)
        // stores (-20, -50); with the pointer at (400, 300), OnDrag places it at (380, 250).
        const Vector2 at = rect->Position();
        offsetX = at.x - pointer.x;
        offsetY = at.y - pointer.y;
    }
    if (CanvasGroup* g = group.Get()) g->SetAlpha(draggedOpacity);
}

void UIDraggable::OnDrag(PointerEventData& data) {
    const Vector2 pointer = data.position;
    if (RectTransform* rect = windowRect.Get())
        rect->SetPosition({pointer.x + offsetX, pointer.y + offsetY});
    if (setAsLastSiblingOnDrag) Owner()->SetAsLastSibling();
    // Clamping does not touch the offset, so corrections never add up: once the pointer comes
    // back, the window sits under the same grab point again.
    KeepInScreen();
}

void UIDraggable::OnEndDrag(PointerEventData&) {
    // Restores full opacity, not the alpha the group had before the drag.
    if (CanvasGroup* g = group.Get()) g->SetAlpha(1);
    KeepInScreen();
}

void UIDraggable::KeepInScreen() {
    RectTransform* rect = windowRect.Get();
    if (!keepInScreen || rect == nullptr) return;
    Vector2 lowerLeft, upperRight;
    rect->GetScreenCorners(lowerLeft, upperRight);
    const Vector2 size = upperRight - lowerLeft;
    const Vector2 limit =
        Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} - size;
    // On a screen 1920 wide, a window 400 wide has limit.x 1520. A left edge at 1600 becomes 1520,
    // a shift of -80; one at -30 becomes 0, a shift of +30.
    const float x = lowerLeft.x < 0 ? 0 : std::min(lowerLeft.x, limit.x);
    const float y = lowerLeft.y < 0 ? 0 : std::min(lowerLeft.y, limit.y);
    rect->SetPosition(rect->Position() + Vector2{x - lowerLeft.x, y - lowerLeft.y});
}

}  // namespace vantorra::ui
