// Driving widgets by path.
#include "frontend/UiDriver.h"

#include <cmath>
#include <vector>

#include "engine/StopSignal.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/ViewportCulling.h"
#include "ui/UIDataItem.h"

namespace vantorra::frontend {

using namespace engine;

namespace {
// This only queues the event. The caller steps a frame afterwards so that the world can act on it.
void QueuePointer(InputEvent::Type type, Vector2 at) {
    Input::Queue({type, at});
}
}  // namespace

// Reach and Type ask for the current event system, so one is made sure of here. The world is held
// by reference and must outlive the driver.
UiDriver::UiDriver(World& world, float frameSeconds) : world_(world), frameSeconds_(frameSeconds) {
    EventSystem::Ensure(world_);
}

// A stop signal is looked at first, so its reason wins when the halt callback has one as well.
std::string UiDriver::Halted() const {
    if (engine::StopRequested())
        return std::string("stopped by ") + engine::StopSignalName(engine::StopSignalNumber());
    return halt_ ? halt_() : std::string();
}

// The halt test comes before each tick, so a driver that is already halted steps nothing. No
// reason is returned; a caller that needs it asks Halted().
void UiDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // A signal or a closed window ends a long wait between two frames, not after it.
        if (engine::StopRequested() || (halt_ && !halt_().empty())) return;
        world_.Tick(frameSeconds_);
        if (afterFrame_) afterFrame_();
    }
}

// Waits in game time, not in frames or real time, so a slower time scale takes more frames. A wait
// of 0 steps no frame.
std::string UiDriver::WaitSeconds(double seconds) {
    // Written as !(seconds >= 0) so that NaN is refused along with negatives. Infinity would never
    // be reached and could not be converted to the frame limit.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return "the wait must be a number of seconds";
    const double until = world_.Time().time + seconds;
    // Enough frames for the wait at any time scale above 1/1000; a stopped clock is reported.
    const long long limit = static_cast<long long>(seconds / frameSeconds_ * 1000) + 10;
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // frame too many.
    for (long long i = 0; world_.Time().time + 1e-9 < until; ++i) {
        // Tested on every turn, since the game may stop its clock in the middle of the wait.
        if (world_.Time().timeScale <= 0)
            return "game time is stopped (time scale 0), so the wait would never end";
        if (i > limit) return "game time runs too slowly for this wait";
        // Frames(1) returns silently when halted and game time then stands still, so without this
        // test the loop would spin up to its limit and give the wrong reason.
        if (std::string halted = Halted(); !halted.empty()) return halted;
        Frames(1);
    }
    return {};
}

// Looking an object up can scroll a list, so even the Expect calls may move what is on the screen.
// On failure the object is left null.
std::string UiDriver::Find(const std::string& path, GameObject*& object) {
    object = world_.FindByPath(path);
    if (object == nullptr) return "no object at \"" + path + "\"";
    BringIntoSight(*object);
    return {};
}

// A card of a long list that is culled out of sight is still there, in its place: scroll to it
// as a player would, so that it is switched on before it is looked for on the screen.
void UiDriver::BringIntoSight(GameObject& object) {
    // Climbs from the object to the first ancestor, itself included, that a culling list holds. A
    // label inside a card therefore brings its whole card into sight.
    for (GameObject* o = &object; o != nullptr; o = o->Parent()) {
        ViewportCulling* culling = ViewportCulling::Holding(*o);
        if (culling == nullptr) continue;
        // In a list that is itself hidden, scrolling could not make the card active, so nothing is
        // moved.
        if (o->Parent() == nullptr || !o->Parent()->ActiveInHierarchy()) return;
        Canvas::UpdateLayouts(world_);
        const auto* rect = o->GetComponent<RectTransform>();
        for (GameObject* up = o->Parent(); up != nullptr && rect != nullptr; up = up->Parent()) {
            if (auto* scroll = up->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
                scroll->ScrollIntoView(*rect);
        }
        // Culling is refreshed at once, because Reach tests whether the object is active right
        // after this, with no frame in between.
        culling->Refresh();
        return;
    }
}

// Finds the widget, scrolls it into view and then casts a ray at its centre, so that input is
// queued only for a widget the pointer would really meet. On success the point holds that centre.
std::string UiDriver::Reach(const std::string& path, GameObject*& object, Vector2& point,
                            bool forDrag) {
    if (auto error = Find(path, object); !error.empty()) return error;
    if (!object->ActiveInHierarchy()) return "\"" + path + "\" is not active";
    auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr) return "\"" + path + "\" is not a widget (it has no RectTransform)";
    Canvas::UpdateLayouts(world_);
    // Like a player scrolling to it first.
    for (GameObject* o = object->Parent(); o != nullptr; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
            scroll->ScrollIntoView(*rect);
        }
    }
    // Read after the scrolling, which may have moved the widget. A rect at x 100 with width 40
    // gives a centre x of 120.
    const Rect r = rect->ScreenRect();
    point = {r.x + r.width / 2, r.y + r.height / 2};
    EventSystem* events = EventSystem::Current();
    GameObject* hit = events != nullptr ? events->Raycast(point) : nullptr;
    if (hit == nullptr) return "nothing at the centre of \"" + path + "\" takes the pointer";
    // Hitting something inside the widget, such as the label on a button, counts as reaching it.
    if (hit->IsChildOf(object)) return {};
    // The widget may be a part of a bigger one (a label of a button): what matters is that the
    // same handler gets the event.
    Component* mine =
        forDrag ? dynamic_cast<Component*>(EventSystem::FindHandler<IDragHandler>(object))
                : dynamic_cast<Component*>(EventSystem::FindHandler<IPointerClickHandler>(object));
    // Clicks and drags are looked up separately because they can end at different handlers: a
    // button in a list may take the click while the list takes the drag.
    Component* theirs =
        forDrag ? dynamic_cast<Component*>(EventSystem::FindHandler<IDragHandler>(hit))
                : dynamic_cast<Component*>(EventSystem::FindHandler<IPointerClickHandler>(hit));
    // Without the null test, two unrelated widgets that both lack a handler would pass as the same
    // one.
    if (mine != nullptr && mine == theirs) return {};
    return "\"" + path + "\" is covered by \"" + hit->Path() + "\"";
}

// Move, press and release are queued together at one point and handled by a single frame. Nothing
// is queued when the widget cannot be reached.
std::string UiDriver::Click(const std::string& path) {
    GameObject* object = nullptr;
    Vector2 point;
    if (auto error = Reach(path, object, point, false); !error.empty()) return error;
    QueuePointer(InputEvent::Type::PointerMove, point);
    QueuePointer(InputEvent::Type::PointerDown, point);
    QueuePointer(InputEvent::Type::PointerUp, point);
    Frames(1);
    return {};
}

std::string UiDriver::Hover(const std::string& path) {
    GameObject* object = nullptr;
    Vector2 point;
    if (auto error = Reach(path, object, point, false); !error.empty()) return error;
    QueuePointer(InputEvent::Type::PointerMove, point);
    Frames(1);
    return {};
}

// The click steps a frame, which is what lets the focus be checked before any text is queued.
std::string UiDriver::Type(const std::string& path, const std::string& text) {
    if (auto error = Click(path); !error.empty()) return error;
    EventSystem* events = EventSystem::Current();
    GameObject* focused = events != nullptr ? events->Focused() : nullptr;
    auto* field = focused != nullptr ? focused->GetComponent<InputField>() : nullptr;
    if (field == nullptr || !field->IsFocused()) return "\"" + path + "\" does not take typed text";
    size_t start = 0;
    // The break below ends the loop. The <= lets a text ending in the newline mark take one last
    // turn with an empty part, which queues nothing.
    while (start <= text.size()) {
        // This looks for a backslash followed by the letter n, two characters, not a real line
        // break. Aria\nBob is queued as the text "Aria", then Enter, then the text "Bob".
        const size_t newline = text.find("\\n", start);
        const std::string part =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!part.empty()) {
            InputEvent e{InputEvent::Type::Text};
            e.text = part;
            Input::Queue(e);
        }
        if (newline == std::string::npos) break;
        InputEvent enter{InputEvent::Type::KeyDown};
        enter.key = KeyCode::Enter;
        Input::Queue(enter);
        start = newline + 2;
    }
    Frames(1);
    return {};
}

// The reach test asks for a drag handler here, so a widget that can be clicked but not dragged
// does not pass on its click handler.
std::string UiDriver::Drag(const std::string& path, float dx, float dy) {
    GameObject* object = nullptr;
    Vector2 from;
    if (auto error = Reach(path, object, from, true); !error.empty()) return error;
    QueuePointer(InputEvent::Type::PointerMove, from);
    QueuePointer(InputEvent::Type::PointerDown, from);
    constexpr int kSteps = 8;
    // The way is cut into equal moves: a dx of 80 visits 10, 20 and so on up to 80. The last move
    // has t = 1, exactly where the button is then released.
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        QueuePointer(InputEvent::Type::PointerMove, from + Vector2{dx * t, dy * t});
    }
    QueuePointer(InputEvent::Type::PointerUp, from + Vector2{dx, dy});
    Frames(1);
    return {};
}

// The first kind of text found decides, even if it is empty, so an empty input field answers true
// with "". When false is returned, the text is left unchanged.
bool UiDriver::ReadText(const GameObject& object, std::string& text) {
    if (const auto* field = object.GetComponent<InputField>()) {
        text = field->GetText();
        return true;
    }
    if (const auto* own = object.GetComponent<Text>()) {
        text = own->GetText();
        return true;
    }
    if (const auto* below = object.GetComponentInChildren<Text>()) {
        text = below->GetText();
        return true;
    }
    return false;
}

std::string UiDriver::ExpectText(const std::string& path, const std::string& expected) {
    GameObject* object = nullptr;
    if (auto error = Find(path, object); !error.empty()) return error;
    std::string actual;
    if (!ReadText(*object, actual)) return "\"" + path + "\" shows no text";
    if (actual != expected) return "expected \"" + expected + "\", found \"" + actual + "\"";
    return {};
}

// The parents count too: an object switched on under a hidden parent is not active. A missing
// object is an error even when "not active" is expected.
std::string UiDriver::ExpectActive(const std::string& path, bool active) {
    GameObject* object = nullptr;
    if (auto error = Find(path, object); !error.empty()) return error;
    if (object->ActiveInHierarchy() != active) {
        return std::string("expected ") + (active ? "active" : "not active") + ", but it is " +
               (active ? "not active" : "active");
    }
    return {};
}

namespace {
// Looks at each child's own switch and not at its parents', so the entries of a hidden list are
// still counted. Destroyed children that are still listed are left out.
std::vector<GameObject*> ActiveChildren(const GameObject& object) {
    std::vector<GameObject*> active;
    for (GameObject* child : object.Children()) {
        // A card culled out of a long list's sight still counts: it is there, scrolled away.
        if ((child->ActiveSelf() || ViewportCulling::IsCulled(*child)) && !child->IsDestroyed())
            active.push_back(child);
    }
    return active;
}
}  // namespace

std::string UiDriver::NthChild(const std::string& path, int index, std::string& childPath) {
    GameObject* object = nullptr;
    if (auto error = Find(path, object); !error.empty()) return error;
    const std::vector<GameObject*> children = ActiveChildren(*object);
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return "\"" + path + "\" has " + std::to_string(children.size()) +
               " active children; there is no child " + std::to_string(index);
    }
    // The child is handed on as a path and looked up again by name, so siblings need distinct
    // names.
    childPath = path + "/" + children[static_cast<size_t>(index)]->Name();
    return {};
}

std::string UiDriver::ClickNth(const std::string& path, int index) {
    std::string child;
    if (auto error = NthChild(path, index, child); !error.empty()) return error;
    return Click(child);
}

std::string UiDriver::ExpectCount(const std::string& path, int count) {
    GameObject* object = nullptr;
    if (auto error = Find(path, object); !error.empty()) return error;
    const size_t found = ActiveChildren(*object).size();
    // A negative count turns into a huge unsigned number here, so it is reported as a mismatch.
    if (found != static_cast<size_t>(count)) {
        return "expected " + std::to_string(count) + " active children, found " +
               std::to_string(found);
    }
    return {};
}

// Searches the whole world and not one list, so entries of the same definition in several shown
// lists are numbered together.
std::string UiDriver::ClickItem(const std::string& dataId, int index) {
    int seen = 0;
    for (ui::UIDataItem<>* view : world_.FindObjectsOfType<ui::UIDataItem<>>(true)) {
        if (!view->listEntry || view->DefinitionId() != dataId) continue;
        // Shown, or culled out of sight in a shown list (a click scrolls to it).
        const GameObject* card = view->Owner();
        // A culled card is switched off itself, so its parent is asked whether the list is on
        // show.
        const bool shown = card->ActiveInHierarchy() ||
                           (ViewportCulling::IsCulled(*card) && card->Parent() != nullptr &&
                            card->Parent()->ActiveInHierarchy());
        if (!shown) continue;
        // Only entries that passed the tests above are numbered, so index 1 is the second shown
        // match. If none is clicked, seen ends as the total that the message reports.
        if (seen++ == index) return Click(view->Owner()->Path());
    }
    return "there " + std::string(seen == 1 ? "is " : "are ") + std::to_string(seen) +
           " shown entr" + (seen == 1 ? "y" : "ies") + " of \"" + dataId + "\"; there is no entry " +
           std::to_string(index);
}

}  // namespace vantorra::frontend
