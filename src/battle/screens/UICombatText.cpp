// Combat texts: the amount, a short rise while they live, and their own end.
#include "battle/screens/UICombatText.h"

#include "localisation/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "ui/UIFollowWorldObject.h"

namespace vantorra::battle::screens {

void UICombatText::SetAmount(int amount) {
    amount_ = amount;
    SetText(app::FormatN0(amount));
}

void UICombatText::SetText(const std::string& value) {
    if (!text) text = Owner()->GetComponentInChildren<engine::Text>(true);
    if (engine::Text* label = text.Get()) label->SetText(value);
}

void UICombatText::Follow(engine::GameObject* target) {
    if (auto* follower = Owner()->GetComponent<ui::UIFollowWorldObject>())
        follower->targetObject = target;
}

void UICombatText::Start() { GetWorld().Destroy(Owner(), lifeTime); }

void UICombatText::Update() {
    // The follower places the text over the body each frame; the rise is drawn on the label.
    age_ += GetWorld().Time().deltaTime;
    engine::Text* label = text.Get();
    if (label == nullptr || lifeTime <= 0) return;
    const float t = std::min(age_ / lifeTime, 1.0f);
    engine::RectOf(label->Owner())->SetAnchoredPosition({0, startY_ + 40 * t});
    engine::Color color = label->GetColor();
    color.a = 1 - t * t;
    label->SetColor(color);
}

}  // namespace vantorra::battle::screens
