// Input: the raw state of the pointer (mouse), touches, keys and typed text, as of this frame.
// The window turns SDL events into InputEvents and the script driver makes them up; both only
// Queue() them. Input::BeginFrame() (run by the event system at the input step of each frame)
// moves the queue into this frame: FrameEvents() lists them in order, and the Down/Up queries
// answer for this frame only. Virtual axes and bindings belong to a layer above this one.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace vantorra::engine {

enum class KeyCode {
    None,
    Backspace,
    Delete,
    Enter,
    Escape,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type { PointerMove, PointerDown, PointerUp, Scroll, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    // Screen pixels, origin lower-left. For touches `pointerId` is the finger id (0, 1, ...);
    // the mouse is kMousePointer.
    Vector2 position;
    int pointerId = kMousePointer;
    int button = 0;  // 0 left, 1 right, 2 middle
    Vector2 scroll;  // wheel steps, y up
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Type::Text

    static constexpr int kMousePointer = -1;
};

class Input {
public:
    static void Queue(InputEvent event);
    // Starts a frame; a second call in the same world frame does nothing.
    static void BeginFrame();
    static const std::vector<InputEvent>& FrameEvents();
    // Forgets everything (tests start from a clean slate).
    static void Reset();

    static Vector2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed this frame.
    static const std::string& InputString();
    static bool AnyKey();

    // The mouse position, or the first touch's while a finger is down: "where the player points".
    static Vector2 PointerPosition();
};

}  // namespace vantorra::engine
