// ToggleGroup: keeps at most one of its toggles on; unless AllowSwitchOff, also at least one.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace vantorra::engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, even in a group that does not allow it (for resetting a screen).
    void SetAllTogglesOff(bool notify = true);
    // With no toggle on in a group that needs one, turns the first on.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);
    bool AnyOtherOn(const Toggle* except) const;
    std::vector<Toggle*> Toggles() const;

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace vantorra::engine
