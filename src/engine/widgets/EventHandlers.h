// The interfaces a component implements to receive pointer and keyboard events from the event
// system, and the data each pointer event carries. An event goes to the first object, from the
// one hit up through its parents, that has an enabled component implementing the interface.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/widgets/Input.h"

namespace vantorra::engine {

class GameObject;

struct PointerEventData {
    int pointerId = InputEvent::kMousePointer;
    int button = 0;
    Vector2 position;  // screen pixels, origin lower-left
    Vector2 delta;     // since the previous pointer event
    Vector2 pressPosition;
    GameObject* pointerPress = nullptr;  // what the press went to
    GameObject* hit = nullptr;           // the topmost widget under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 scrollDelta;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
    // Sliders follow the pointer from the first pixel; everything else waits for the threshold
    // so that a slightly shaky tap still counts as a click.
    virtual bool UseDragThreshold() const { return true; }
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// Keyboard focus: the object pressed last that implements this gets typed text and keys.
class IFocusHandler {
public:
    virtual ~IFocusHandler() = default;
    virtual void OnFocus() = 0;
    virtual void OnBlur() = 0;
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnKeyDown(KeyCode key) = 0;
};

}  // namespace vantorra::engine
