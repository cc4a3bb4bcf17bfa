// InputManager: named buttons and axes, read from the keyboard and mouse on a desktop, or from
// the virtual buttons and axes that on-screen controls set (MobileInput.h) on a phone.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/widgets/Input.h"

namespace vantorra::app {

class InputManager {
public:
    struct SimulateButton {
        long long lastPressedFrame = -5;
        long long releasedFrame = -5;
        bool pressed = false;
    };
    struct SimulateAxis {
        float value = 0;
    };

    static std::map<std::string, SimulateButton>& simulateInputs();
    static std::map<std::string, SimulateAxis>& simulateAxis();
    // Use the virtual inputs on every platform (the desktop build plays like the phone one).
    static bool useMobileInputOnNonMobile;

    static bool GetButton(const std::string& name);
    // A virtual press made during one frame reads as "down" during the next frame only.
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static float GetAxis(const std::string& name, bool raw = false);

    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static void SetAxisPositive(const std::string& name) { SetAxis(name, 1); }
    static void SetAxisNegative(const std::string& name) { SetAxis(name, -1); }
    static void SetAxisZero(const std::string& name) { SetAxis(name, 0); }

    static engine::Vector2 MousePosition() { return engine::Input::MousePosition(); }
    static bool HasInputSetting();
    static std::optional<engine::KeyCode> GetInputKeyCode(const std::string& keyName);

    // Forgets every virtual button and axis (tests).
    static void Reset();

private:
    static bool UsesVirtualInputs();
};

}  // namespace vantorra::app
