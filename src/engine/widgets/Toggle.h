// Toggle: an on/off switch with a check mark (an object shown while on). In a ToggleGroup at most
// one toggle is on; a group that does not allow all off keeps its last toggle on.
#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/ToggleGroup.h"

namespace vantorra::engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    // Raises OnValueChanged when the value changes; a group may refuse to turn it off.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    GameObject* Checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(GameObject* object);
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<GameObject> checkmark_;
    Event<bool> onValueChanged_;
};

}  // namespace vantorra::engine
