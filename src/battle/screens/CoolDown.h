// CoolDown: a clickable image that greys itself out for a while after a tap, and tells the other
// widgets of its screen to hold off for a shorter global cooldown.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/Image.h"

namespace vantorra::battle::screens {

class CoolDown final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kClickCoolDown = 3;
    static constexpr float kClickGlobalCoolDown = 1.5f;

    engine::Ref<engine::Image> overlay;
    bool isCoolDown = false;
    float coolDownDuration = 0;
    float coolDownInitTime = 0;

    bool IsCoolDown() const { return isCoolDown; }
    void Cooldown(float coolDown, float globalCoolDown);
    void GlobalCooldown(float coolDown);
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Now() const;
    float Remaining() const;
};

}  // namespace vantorra::battle::screens
