// Event dispatch: see EventSystem.h for the order of things.
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

namespace {
// Sends each frame's input to widget components. An enabled system enters itself in a shared list
// and hooks the world's input step, where Process reads the frame's events and hands each to a
// pointer, scroll or focus method. Pointer methods find the target with Raycast and the receiver
// with FindHandler. What a press found stays in pointers_ under its pointer id until the release,
// held as Refs that are looked up again before later calls, because a handler may have disabled or
// destroyed the component in between.
std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The handler interfaces do not derive from Component, so this casts across to the component that
// implements them, which a Ref can hold.
template <class H>
Component* AsComponent(H* handler) {
    return handler != nullptr ? dynamic_cast<Component*>(handler) : nullptr;
}
// The way back from a stored Ref to its interface; null once the component is gone, disabled or
// inactive.
template <class H>
H* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c != nullptr && c->IsActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
    if (!World::HasCurrent()) return nullptr;
    const World& world = World::Current();
    for (EventSystem* system : Live()) {
        if (&system->GetWorld() == &world && !system->IsDestroyed()) return system;
    }
    return nullptr;
}

// Searches by the world passed in, which need not be the current one.
EventSystem* EventSystem::Ensure(World& world) {
    for (EventSystem* system : Live()) {
        if (&system->GetWorld() == &world && !system->IsDestroyed()) return system;
    }
    GameObject* object = world.CreateObject("EventSystem");
    world.DontDestroyOnLoad(object);
    return object->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    Live().push_back(this);
    hookId_ = GetWorld().AddHook(World::Hook::Input, [this] {
        // Every enabled system has a hook, but only the one Current() picks does the work. Two
        // systems in one world would otherwise both dispatch the same events.
        if (Current() == this) Process();
    });
}

void EventSystem::OnDisable() {
    std::erase(Live(), this);
    // The hook captures this, so it must not outlive the enabled time. Presses in progress are
    // forgotten as well and get no release or click.
    GetWorld().RemoveHook(hookId_);
    pointers_.clear();
}

void EventSystem::SetFocused(GameObject* object) {
    GameObject* old = focused_.Get();
    // Pressing the focused field again neither ends its edit nor starts a new one.
    if (old == object) return;
    // Stored before OnBlur runs, so a handler that asks Focused() during the blur already sees the
    // new object.
    focused_ = object;
    if (auto* handler = old != nullptr ? FindHandler<IFocusHandler>(old) : nullptr)
        handler->OnBlur();
    if (auto* handler = object != nullptr ? FindHandler<IFocusHandler>(object) : nullptr) {
        handler->OnFocus();
    }
}

GameObject* EventSystem::Raycast(Vector2 point) const {
    GameObject* top = nullptr;
    WalkCanvases(GetWorld(), [&](const WidgetVisit& visit) {
        // Everything below is clipped at least as much: nothing there can be hit either.
        if (visit.clipped && !visit.clip.Contains(point)) return false;
        // Only this object is skipped; its children are still visited with their own flag.
        if (!visit.blocksRaycasts) return true;
        for (auto* graphic : visit.object->GetComponents<Graphic>()) {
            if (!graphic->Enabled() || !graphic->RaycastTarget()) continue;
            auto* rect = graphic->Rect();
            if (rect != nullptr && rect->ScreenRect().Contains(point)) {
                // The walk goes in drawing order, so a later hit overwrites an earlier one and the
                // last one left is on top.
                top = visit.object;
                break;
            }
        }
        return true;
    });
    return top;
}

bool EventSystem::IsPressing(const GameObject* object) const {
    for (const auto& [id, state] : pointers_) {
        GameObject* pressed = state.pressObject.Get();
        if (state.pressed && pressed != nullptr && pressed->IsChildOf(object)) return true;
    }
    return false;
}

void EventSystem::Process() {
    Input::BeginFrame();
    // Handlers may destroy things or load scenes; copy the frame's events first.
    const std::vector<InputEvent> events = Input::FrameEvents();
    // Hit tests need this frame's layout; the painter applies it again before drawing.
    if (!events.empty() || !hoverKnown_) Canvas::UpdateLayouts(GetWorld());
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                PointerDown(e);
                break;
            case InputEvent::Type::PointerMove:
                PointerMove(e);
                break;
            case InputEvent::Type::PointerUp:
                PointerUp(e);
                break;
            case InputEvent::Type::Scroll:
                Scroll(e);
                break;
            case InputEvent::Type::Text:
                // Focus is read anew for each event, since an earlier event of the same frame may
                // have moved it.
                if (auto* focus = Focused(); focus != nullptr && focus->ActiveInHierarchy()) {
                    if (auto* handler = FindHandler<IFocusHandler>(focus))
                        handler->OnTextInput(e.text);
                }
                break;
            case InputEvent::Type::KeyDown:
                if (auto* focus = Focused(); focus != nullptr && focus->ActiveInHierarchy()) {
                    if (auto* handler = FindHandler<IFocusHandler>(focus))
                        handler->OnKeyDown(e.key);
                }
                break;
            // Key releases are not dispatched; they can be read through Input::GetKeyUp.
            case InputEvent::Type::KeyUp:
                break;
        }
    }
    // An object that went inactive, perhaps through one of this frame's handlers, does not keep
    // the focus.
    if (GameObject* focus = Focused(); focus != nullptr && !focus->ActiveInHierarchy()) {
        SetFocused(nullptr);
    }
    // Hover only changes when the pointer does something (or when it was never looked up); a
    // 1,000-row list would otherwise be hit-tested every frame for nothing.
    if (!events.empty() || !hoverKnown_) {
        hovered_ = Raycast(Input::MousePosition());
        hoverKnown_ = true;
    }
}

void EventSystem::PointerDown(const InputEvent& e) {
    PointerState& state = pointers_[e.pointerId];
    // State is kept per pointer, not per button, so a second mouse button pressed meanwhile starts
    // no press of its own.
    if (state.pressed) return;  // a second press of the same pointer without a release
    state = PointerState{};
    state.pressed = true;
    PointerEventData& data = state.data;
    data.pointerId = e.pointerId;
    data.button = e.button;
    data.position = data.pressPosition = e.position;
    data.hit = Raycast(e.position);
    data.eligibleForClick = true;

    // The three handlers are looked up separately and may sit on different objects: a press on a
    // button inside a scroll view finds the click on the button and the drag on the view.
    auto* down = FindHandler<IPointerDownHandler>(data.hit);
    auto* click = FindHandler<IPointerClickHandler>(data.hit);
    auto* drag = FindHandler<IDragHandler>(data.hit);
    state.down = AsComponent(down);
    state.click = AsComponent(click);
    state.drag = AsComponent(drag);
    // The press belongs to the down handler's object, else to the click handler's, else to the
    // widget that was hit.
    Component* press = state.down ? state.down.Get() : state.click.Get();
    state.pressObject = press != nullptr ? press->Owner() : data.hit;
    data.pointerPress = state.pressObject.Get();

    auto* focus = FindHandler<IFocusHandler>(data.hit);
    // Focus moves before OnPointerDown, so a field that loses it reports its end of edit before
    // the pressed widget reacts.
    SetFocused(focus != nullptr ? AsComponent(focus)->Owner() : nullptr);
    if (down != nullptr) down->OnPointerDown(data);
}

void EventSystem::PointerMove(const InputEvent& e) {
    auto found = pointers_.find(e.pointerId);
    if (found == pointers_.end() || !found->second.pressed) return;
    PointerState& state = found->second;
    PointerEventData& data = state.data;
    // Updated even when nothing can be dragged, so delta spans one event and not the whole way
    // from the press.
    data.delta = e.position - data.position;
    data.position = e.position;
    auto* drag = As<IDragHandler>(state.drag);
    if (drag == nullptr) return;
    if (!data.dragging) {
        const float moved = (e.position - data.pressPosition).Length();
        // With the default of 6 pixels, a move of (3, 4) is 5 long and waits, while (6, 8) is 10
        // long and starts the drag. Distance is taken from the press position, so small steps add
        // up.
        if (drag->UseDragThreshold() && moved < dragThreshold_) return;
        data.dragging = true;
        // Stays false until the next press: dragging away and back does not click.
        data.eligibleForClick = false;
        if (auto* begin = FindHandler<IBeginDragHandler>(state.drag->Owner()))
            begin->OnBeginDrag(data);
    }
    // Looked up again because OnBeginDrag may have disabled or destroyed the component. The move
    // that starts a drag also gets its first OnDrag.
    if (auto* again = As<IDragHandler>(state.drag)) again->OnDrag(data);
}

void EventSystem::PointerUp(const InputEvent& e) {
    auto found = pointers_.find(e.pointerId);
    if (found == pointers_.end() || !found->second.pressed) return;
    // Taken out of the map before any handler runs, so IsPressing() no longer counts this pointer
    // during the release.
    PointerState state = std::move(found->second);
    pointers_.erase(found);
    PointerEventData& data = state.data;
    data.delta = e.position - data.position;
    data.position = e.position;
    data.hit = Raycast(e.position);
    if (auto* up = FindHandler<IPointerUpHandler>(state.pressObject.Get())) up->OnPointerUp(data);
    if (!data.dragging && data.eligibleForClick) {
        auto* releaseClick = AsComponent(FindHandler<IPointerClickHandler>(data.hit));
        // Press on one button and release on another gives no click. Without a drag handler the
        // distance travelled does not matter, only where the release lands.
        if (releaseClick != nullptr && releaseClick == state.click.Get()) {
            if (auto* click = As<IPointerClickHandler>(state.click)) click->OnPointerClick(data);
        }
    }
    if (data.dragging && state.drag) {
        if (auto* end = FindHandler<IEndDragHandler>(state.drag->Owner())) end->OnEndDrag(data);
    }
}

void EventSystem::Scroll(const InputEvent& e) {
    PointerEventData data;
    // Wheel events of the mouse are aimed at the position Input tracks, not at the one in the
    // event.
    data.position = e.pointerId == InputEvent::kMousePointer ? Input::MousePosition() : e.position;
    data.scrollDelta = e.scroll;
    data.hit = Raycast(data.position);
    if (auto* handler = FindHandler<IScrollHandler>(data.hit)) handler->OnScroll(data);
}

}  // namespace vantorra::engine
