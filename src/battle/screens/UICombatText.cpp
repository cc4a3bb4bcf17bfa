// Combat texts: the amount, a short rise while they live, and their own end.
#include "battle/screens/UICombatText.h"

#include <algorithm>

#include "battle/BaseCharacterEntity.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "ui/UIFollowWorldObject.h"

namespace vantorra::battle::screens {

namespace {
// Counts the characters of a UTF-8 text.
size_t Glyphs(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

void UICombatText::SetAmount(int amount) {
    amount_ = amount;
    SetText(app::FormatN0(amount));
}

void UICombatText::SetText(const std::string& value) {
    if (!text) text = Owner()->GetComponentInChildren<engine::Text>(true);
    if (engine::Text* label = text.Get()) label->SetText(value);
    FitLabel();
}

void UICombatText::ShowMiss() {
    SetText(app::LanguageManager::GetText(app::GameText::COMBAT_MISS));
}

// The label as wide as its text (a digit or letter is at most about 0.7 of the size) and tall
// enough for a grown one, so the spread keeps apart what is drawn rather than empty boxes.
void UICombatText::FitLabel() {
    engine::Text* label = text.Get();
    if (label == nullptr) return;
    const float width =
        label->FontSize() * (0.72f * static_cast<float>(Glyphs(label->GetText())) + 0.6f);
    const float height = label->FontSize() * 1.4f;
    for (engine::RectTransform* rect : {engine::RectOf(Owner()), engine::RectOf(label->Owner())}) {
        rect->SetSizeDelta({width, std::max(height, rect->SizeDelta().y)});
    }
}

void UICombatText::Follow(engine::GameObject* target) {
    target_ = target;
    haveTarget_ = target != nullptr;
    if (target != nullptr) targetPoint_ = target->Position();
    // It places itself, after the body has moved this frame.
    if (auto* follower = Owner()->GetComponent<ui::UIFollowWorldObject>()) {
        follower->targetObject = nullptr;
        follower->SetEnabled(false);
        if (auto* position = follower->Follower()) position->SetEnabled(false);
    }
}

void UICombatText::Start() {
    GetWorld().Destroy(Owner(), lifeTime);
    // A number that takes a big bite out of its character's hp prints bigger, up to a third more
    // at half the hp.
    const engine::GameObject* body = target_.Get();
    const engine::GameObject* owner = body != nullptr ? body->Parent() : nullptr;
    const auto* character = owner != nullptr ? owner->GetComponent<BaseCharacterEntity>() : nullptr;
    engine::Text* label = text.Get();
    if (character != nullptr && label != nullptr && amount_ > 0 && character->MaxHp() > 0) {
        const float bite = static_cast<float>(amount_) / static_cast<float>(character->MaxHp());
        label->SetFontSize(label->FontSize() * (1 + std::min(bite * 2, 1.0f) / 3));
    }
    FitLabel();
}

void UICombatText::Update() {
    age_ += GetWorld().Time().deltaTime;
    engine::Text* label = text.Get();
    if (label == nullptr || lifeTime <= 0) return;
    const float t = std::min(age_ / lifeTime, 1.0f);
    // Up quickly, then hanging there while it fades.
    const float climb = 1 - (1 - t) * (1 - t);
    engine::RectOf(label->Owner())->SetAnchoredPosition({0, rise * climb});
    engine::Color color = label->GetColor();
    color.a = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    label->SetColor(color);
}

void UICombatText::LateUpdate() {
    if (!haveTarget_) return;
    if (const engine::GameObject* target = target_.Get()) targetPoint_ = target->Position();
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(targetPoint_);
    engine::RectOf(Owner())->SetPosition({screen.x, screen.y});
    if (!placed_) {
        placed_ = true;
        if (auto* group = Owner()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    }
}

engine::Rect UICombatText::InkRect() const {
    const engine::Text* label = text.Get();
    const engine::RectTransform* rect =
        engine::RectOf(label != nullptr ? label->Owner() : Owner());
    engine::Rect r = rect->ScreenRect();
    // The glyphs fill the middle of the line, not its full height.
    const float ink = label != nullptr ? label->FontSize() * rect->CanvasScale() * 1.05f : r.height;
    if (ink < r.height) {
        r.y += (r.height - ink) / 2;
        r.height = ink;
    }
    return r;
}

}  // namespace vantorra::battle::screens
