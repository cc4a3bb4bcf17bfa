// EventSystem: turns this frame's raw input into widget events. At the input step of every frame
// it starts the input frame, applies the layouts, then walks the frame's events in order:
//   pointer down  -> the topmost widget under the pointer (see CanvasWalk) is hit; the first
//                    handler up its parents gets OnPointerDown; keyboard focus moves to the first
//                    IFocusHandler there (or nowhere);
//   pointer move  -> while pressed: once past DragThreshold() pixels (at once for sliders) the
//                    drag handler gets OnBeginDrag, then OnDrag for each move;
//   pointer up    -> OnPointerUp to what was pressed, OnEndDrag after a drag, and OnPointerClick
//                    when no drag happened and the release is over the same click handler;
//   text / keys   -> the focused handler; wheel -> the scroll handler under the mouse.
// Worked example: a press on a button's label, a 2-pixel wobble and a release over the button
// make one click of the button; a 40-pixel move instead drags the scroll view around it and the
// button is not clicked.
#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/EventHandlers.h"

namespace vantorra::engine {

class EventSystem : public Component {
public:
    // The live event system of the current world, or nullptr.
    static EventSystem* Current();
    // The current one, or a new "EventSystem" root kept across scene loads.
    static EventSystem* Ensure(World& world);

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The topmost widget under a screen point that takes pointer hits, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;
    GameObject* Focused() const { return focused_.Get(); }
    void SetFocused(GameObject* object);
    // Under the mouse as of the last input step.
    GameObject* Hovered() const { return hovered_.Get(); }
    // Is any pointer pressing this object (or one of its children)?
    bool IsPressing(const GameObject* object) const;

    // The first enabled component implementing H on the object or its parents.
    template <class H>
    static H* FindHandler(GameObject* from) {
        for (GameObject* o = from; o != nullptr; o = o->Parent()) {
            for (const auto& component : o->Components()) {
                if (!component->IsActiveAndEnabled()) continue;
                if (auto* handler = dynamic_cast<H*>(component.get())) return handler;
            }
        }
        return nullptr;
    }

    // The input step; public so that a test can run it without a frame loop.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        bool pressed = false;
        Ref<Component> down, click, drag;
        Ref<GameObject> pressObject;
        PointerEventData data;
    };
    void PointerDown(const InputEvent& e);
    void PointerMove(const InputEvent& e);
    void PointerUp(const InputEvent& e);
    void Scroll(const InputEvent& e);

    float dragThreshold_ = 6;
    Ref<GameObject> focused_;
    Ref<GameObject> hovered_;
    bool hoverKnown_ = false;
    std::map<int, PointerState> pointers_;
    int hookId_ = 0;
};

}  // namespace vantorra::engine
