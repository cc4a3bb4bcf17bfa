// Named buttons and axes over the device or the virtual inputs; the key bindings.
#include "app/input/InputManager.h"

#include "app/input/InputSettingManager.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::app {

using engine::Input;
using engine::KeyCode;

// Answers button and axis queries by name from one of two sources. On a desktop, buttons go to the
// key bindings when an InputSettingManager is live and to built-in names otherwise, while axes
// read the keyboard and mouse directly. On a mobile platform, or with this switch on, queries read
// the maps that SetButtonDown, SetButtonUp and SetAxis fill. Virtual presses and releases are
// stamped with the frame count and reported one frame later, so the update order of components
// within a frame does not decide who sees them.
bool InputManager::useMobileInputOnNonMobile = false;

namespace {

// Without a current world the count stays 0, so a virtual press stamped then does not read as
// down: the query looks for stamp -1.
long long CurrentFrame() {
    return engine::World::HasCurrent() ? engine::World::Current().Time().frameCount : 0;
}

// query: 0 held, 1 pressed this frame, 2 released this frame.
bool KeyQuery(KeyCode code, int query) {
    return query == 0 ? Input::GetKey(code)
                      : query == 1 ? Input::GetKeyDown(code) : Input::GetKeyUp(code);
}

bool MouseQuery(int button, int query) {
    return query == 0 ? Input::GetMouseButton(button)
                      : query == 1 ? Input::GetMouseButtonDown(button)
                                   : Input::GetMouseButtonUp(button);
}

// The desktop's own named buttons, for names without a binding; unknown names read false.
bool DeviceButton(const std::string& name, int query) {
    if (name == "Fire1") return MouseQuery(0, query);
    if (name == "Fire2") return MouseQuery(1, query);
    if (name == "Fire3") return MouseQuery(2, query);
    if (name == "Submit") return KeyQuery(KeyCode::Enter, query);
    if (name == "Cancel") return KeyQuery(KeyCode::Escape, query);
    if (name == "Jump") return KeyQuery(KeyCode::Space, query);
    return false;
}

bool DeviceButtonQuery(const std::string& name, int query) {
    // A live setting manager replaces the built-in names altogether: an unbound "Fire1" reads
    // false instead of falling back to the mouse button.
    if (InputManager::HasInputSetting()) {
        const auto code = InputManager::GetInputKeyCode(name);
        return code && KeyQuery(*code, query);
    }
    return DeviceButton(name, query);
}

// The pointer's movement this frame, worked out once per frame however many axes ask.
engine::Vector2 MouseDelta() {
    static long long frame = -1;
    static engine::Vector2 last;
    static engine::Vector2 delta;
    if (frame != CurrentFrame()) {
        const engine::Vector2 now = Input::MousePosition();
        // The first query has no earlier position to compare with and gives zero instead of a
        // jump. After frames in which nobody asked, the result covers all movement since the last
        // query.
        delta = frame < 0 ? engine::Vector2{} : now - last;
        last = now;
        frame = CurrentFrame();
    }
    return delta;
}

float DeviceAxis(const std::string& name) {
    // Mouse axes are scaled like a desktop player expects: ten pixels make one step.
    constexpr float kMouseSensitivity = 0.1f;
    // Opposite keys held together cancel out to 0.
    auto keys = [](KeyCode negative, KeyCode positive) {
        return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
    };
    if (name == "Horizontal") return keys(KeyCode::Left, KeyCode::Right);
    if (name == "Vertical") return keys(KeyCode::Down, KeyCode::Up);
    if (name == "Mouse X") return MouseDelta().x * kMouseSensitivity;
    if (name == "Mouse Y") return MouseDelta().y * kMouseSensitivity;
    if (name == "Mouse ScrollWheel") return Input::MouseScrollDelta().y * kMouseSensitivity;
    return 0.0f;
}

}  // namespace

std::map<std::string, InputManager::SimulateButton>& InputManager::simulateInputs() {
    // Built on first call, so it is ready even for code that runs during static initialisation.
    static std::map<std::string, SimulateButton> buttons;
    return buttons;
}

std::map<std::string, InputManager::SimulateAxis>& InputManager::simulateAxis() {
    static std::map<std::string, SimulateAxis> axes;
    return axes;
}

bool InputManager::UsesVirtualInputs() {
    return useMobileInputOnNonMobile || engine::Device::IsMobilePlatform();
}

bool InputManager::GetButton(const std::string& name) {
    if (!UsesVirtualInputs()) return DeviceButtonQuery(name, 0);
    const auto found = simulateInputs().find(name);
    return found != simulateInputs().end() && found->second.pressed;
}

bool InputManager::GetButtonDown(const std::string& name) {
    if (!UsesVirtualInputs()) return DeviceButtonQuery(name, 1);
    const auto found = simulateInputs().find(name);
    // A press stamped in frame 10 reads as down in frame 11 only. The default stamp of -5 keeps a
    // button that was released but never pressed from matching at frame count 0.
    return found != simulateInputs().end() && found->second.lastPressedFrame == CurrentFrame() - 1;
}

bool InputManager::GetButtonUp(const std::string& name) {
    if (!UsesVirtualInputs()) return DeviceButtonQuery(name, 2);
    const auto found = simulateInputs().find(name);
    // A button pressed and released within frame 10 reads as both down and up in frame 11,
    // although GetButton is already false.
    return found != simulateInputs().end() && found->second.releasedFrame == CurrentFrame() - 1;
}

float InputManager::GetAxis(const std::string& name, bool /*raw*/) {
    // The desktop axes are already crisp (keys are -1, 0 or 1), so raw and smoothed agree.
    if (!UsesVirtualInputs()) return DeviceAxis(name);
    // A virtual axis keeps its last value until it is set again, so a control has to set it to
    // zero when let go.
    const auto found = simulateAxis().find(name);
    return found != simulateAxis().end() ? found->second.value : 0.0f;
}

void InputManager::SetButtonDown(const std::string& name) {
    SimulateButton& button = simulateInputs()[name];
    // Keeps the first stamp while the button is held, so a control that calls this every frame
    // still gives one "down".
    if (button.pressed) return;
    button.pressed = true;
    button.lastPressedFrame = CurrentFrame();
}

void InputManager::SetButtonUp(const std::string& name) {
    SimulateButton& button = simulateInputs()[name];
    button.pressed = false;
    // Stamped on every call, even when the button was not pressed, so call it once per release;
    // repeated calls keep GetButtonUp true.
    button.releasedFrame = CurrentFrame();
}

void InputManager::SetAxis(const std::string& name, float value) { simulateAxis()[name].value = value; }

bool InputManager::HasInputSetting() { return InputSettingManager::Singleton() != nullptr; }

std::optional<KeyCode> InputManager::GetInputKeyCode(const std::string& keyName) {
    const InputSettingManager* manager = InputSettingManager::Singleton();
    // No manager and an unbound name give the same empty answer; HasInputSetting tells the two
    // apart.
    if (manager == nullptr) return std::nullopt;
    const auto found = manager->Settings().find(keyName);
    if (found == manager->Settings().end()) return std::nullopt;
    return found->second;
}

void InputManager::Reset() {
    simulateInputs().clear();
    simulateAxis().clear();
    useMobileInputOnNonMobile = false;
}

}  // namespace vantorra::app
