// Selectable: the base of the interactive widgets (button, toggle, slider, input field). It can be
// made not interactable, and tints its target graphic for the normal, hovered, pressed and
// disabled looks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Graphic.h"

namespace vantorra::engine {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.92f, 0.92f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.84f, 1};
    Color disabled{0.6f, 0.6f, 0.6f, 0.55f};
};

class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, active and enabled, and no canvas group above says otherwise.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(ColorBlock colors) { colors_ = colors; }

    enum class State { Normal, Highlighted, Pressed, Disabled };
    State CurrentState() const;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    // The canvas groups on this object and above it, nearest first, as of hierarchy version
    // groupsVersion_: looking them up is a walk to the root, asked by every widget every frame.
    mutable std::vector<Ref<CanvasGroup>> groups_;
    mutable uint64_t groupsVersion_ = 0;
    bool GroupsAllow() const;
};

}  // namespace vantorra::engine
