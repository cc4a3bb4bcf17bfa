// AnimatorParameters: the named integer, float, bool and trigger parameters of an animation state
// machine, without the machine: enough for a panel to tell its authored animation to show or hide.
// The animation layer's own state machine can take its place later behind the same calls.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vantorra::ui {

class AnimatorParameters : public engine::Component {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(std::string_view name) const { return Get(bools_, name, false); }
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(std::string_view name) const { return Get(ints_, name, 0); }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(std::string_view name) const { return Get(floats_, name, 0.0f); }
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool GetTrigger(std::string_view name) const { return Get(triggers_, name, false); }

private:
    template <class V>
    static V Get(const std::map<std::string, V, std::less<>>& map, std::string_view name,
                 V fallback) {
        const auto found = map.find(name);
        return found != map.end() ? found->second : fallback;
    }
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace vantorra::ui
