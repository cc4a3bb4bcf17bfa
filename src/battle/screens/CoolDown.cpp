// The cooldown widget's timing and the global cooldown message it sends.
#include "battle/screens/CoolDown.h"

#include <algorithm>
#include <any>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::battle::screens {

float CoolDown::Now() const { return static_cast<float>(GetWorld().Time().time); }

float CoolDown::Remaining() const {
    return std::max(0.0f, coolDownDuration - (Now() - coolDownInitTime));
}

void CoolDown::Awake() {
    ListenTo("GlobalCooldown", [this](const std::any& argument) {
        if (const float* seconds = std::any_cast<float>(&argument)) GlobalCooldown(*seconds);
    });
}

void CoolDown::OnPointerClick(engine::PointerEventData&) {
    Cooldown(kClickCoolDown, kClickGlobalCoolDown);
}

void CoolDown::Cooldown(float coolDown, float globalCoolDown) {
    if (isCoolDown) return;
    coolDownDuration = coolDown;
    coolDownInitTime = Now();
    isCoolDown = true;
    // Everything under the same root hears it, this widget too: its own longer cooldown stands.
    Owner()->Root()->BroadcastMessage("GlobalCooldown", std::any(globalCoolDown));
}

void CoolDown::GlobalCooldown(float coolDown) {
    // A global cooldown only replaces a running one that would end sooner.
    if (isCoolDown && Remaining() >= coolDown) return;
    coolDownDuration = coolDown;
    coolDownInitTime = Now();
    isCoolDown = true;
}

void CoolDown::Update() {
    engine::Image* image = overlay.Get();
    if (image == nullptr) return;
    const float elapsed = Now() - coolDownInitTime;
    const float fill = coolDownDuration > 0 && elapsed < coolDownDuration
                           ? std::clamp(1 - elapsed / coolDownDuration, 0.0f, 1.0f)
                           : 0.0f;
    image->SetFillAmount(fill);
    isCoolDown = fill > 0;
}

}  // namespace vantorra::battle::screens
