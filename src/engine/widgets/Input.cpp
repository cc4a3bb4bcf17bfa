// Raw input state, advanced one frame at a time.
#include "engine/widgets/Input.h"

#include <algorithm>
#include <array>

#include "engine/World.h"

namespace vantorra::engine {

namespace {
// Holds the one input state of the process and advances it a frame at a time. Queue() only
// appends; BeginFrame() takes the queue as this frame's events, clears what lasts a single frame,
// then replays the events in order onto mouse, buttons, touches, keys and text. The queries merely
// read the result, so they stay the same until the next BeginFrame(). Events queued after it wait
// for the next frame.
struct State {
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;
    Vector2 mouse;
    std::array<bool, 3> held{};
    std::array<bool, 3> down{};
    std::array<bool, 3> up{};
    Vector2 scroll;
    std::vector<Touch> touches;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keysDown{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keysUp{};
    std::string typed;
    const World* lastWorld = nullptr;
    long long lastFrame = -1;
};
// Created on first use, so events can be queued before a world exists.
State& S() {
    static State state;
    return state;
}
size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
}  // namespace

void Input::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

void Input::BeginFrame() {
    State& s = S();
    if (World::HasCurrent()) {
        const World& world = World::Current();
        // A second advance in the same frame would replace the events with an empty queue and wipe
        // the Down and Up flags. Without a current world there is no frame number to compare, and
        // each call advances.
        if (s.lastWorld == &world && s.lastFrame == world.Time().frameCount) return;
        s.lastWorld = &world;
        s.lastFrame = world.Time().frameCount;
    }
    s.frame = std::move(s.queue);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    s.queue.clear();
    // held and keys are left alone, because they last until a release event arrives.
    s.down.fill(false);
    s.up.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.scroll = {};
    s.typed.clear();
    // Ended touches are reported for one frame, then dropped.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // The starting value for this frame; a move or release replayed below overwrites it.
    for (auto& touch : s.touches) touch.phase = TouchPhase::Stationary;

    for (const InputEvent& e : s.frame) {
        using T = InputEvent::Type;
        const bool mouse = e.pointerId == InputEvent::kMousePointer;
        // Searched again for each event, since adding a touch can invalidate iterators into the
        // list.
        auto touch = std::find_if(s.touches.begin(), s.touches.end(),
                                  [&](const Touch& t) { return t.fingerId == e.pointerId; });
        switch (e.type) {
            case T::PointerMove:
                if (mouse) s.mouse = e.position;
                if (!mouse && touch != s.touches.end()) {
                    touch->position = e.position;
                    // A finger that lands and moves within one frame still reports Began, at its
                    // latest position.
                    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                }
                break;
            case T::PointerDown:
                if (mouse) {
                    s.mouse = e.position;
                    // When press and release fall in one frame, Down and Up are both true and held
                    // ends false, so a fast click is not lost to polling code.
                    if (ValidButton(e.button)) s.held[e.button] = s.down[e.button] = true;
                } else if (touch == s.touches.end()) {
                    s.touches.push_back({e.pointerId, e.position, TouchPhase::Began});
                }
                break;
            case T::PointerUp:
                if (mouse) {
                    s.mouse = e.position;
                    if (ValidButton(e.button)) {
                        s.held[e.button] = false;
                        s.up[e.button] = true;
                    }
                } else if (touch != s.touches.end()) {
                    touch->position = e.position;
                    // Stays in the list for the rest of this frame, so TouchCount() still includes
                    // it.
                    touch->phase = TouchPhase::Ended;
                }
                break;
            case T::Scroll:
                // Several wheel events in a frame add up: two of one step read as 2.
                s.scroll += e.scroll;
                break;
            case T::KeyDown:
                // Count would index one past the end of the key arrays, and None stands for no
                // key.
                if (e.key != KeyCode::None && e.key != KeyCode::Count) {
                    s.keys[KeyIndex(e.key)] = s.keysDown[KeyIndex(e.key)] = true;
                }
                break;
            case T::KeyUp:
                if (e.key != KeyCode::None && e.key != KeyCode::Count) {
                    s.keys[KeyIndex(e.key)] = false;
                    s.keysUp[KeyIndex(e.key)] = true;
                }
                break;
            case T::Text:
                s.typed += e.text;
                break;
        }
    }
}

// The list behind this reference is replaced by the next BeginFrame(); copy it to keep it longer.
const std::vector<InputEvent>& Input::FrameEvents() {
    return S().frame;
}

void Input::Reset() {
    // Clears the remembered world and frame too, so BeginFrame() can run again within the same
    // world frame.
    S() = State{};
}

Vector2 Input::MousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
Vector2 Input::MouseScrollDelta() {
    return S().scroll;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    // A bad index gives a default Touch, which reads as finger 0 in phase Began, so check
    // TouchCount() first.
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[index] : Touch{};
}

bool Input::GetKey(KeyCode key) {
    return key < KeyCode::Count && S().keys[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key < KeyCode::Count && S().keysDown[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key < KeyCode::Count && S().keysUp[KeyIndex(key)];
}
const std::string& Input::InputString() {
    return S().typed;
}
// Mouse buttons and touches count as well as keys.
bool Input::AnyKey() {
    const State& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](bool k) { return k; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool k) { return k; }) ||
           !s.touches.empty();
}

Vector2 Input::PointerPosition() {
    const State& s = S();
    // Touches keep their order of arrival, so the front one is the earliest finger still listed.
    return !s.touches.empty() ? s.touches.front().position : s.mouse;
}

}  // namespace vantorra::engine
