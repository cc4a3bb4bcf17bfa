// The damage badges over the foes while a target is chosen; see UIDamagePreview.h.
#include "battle/screens/UIDamagePreview.h"

#include <string>

#include "battle/CharacterEntity.h"
#include "battle/DamagePreview.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "battle/TurnOrder.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "ui/Theme.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::GameObject;
using engine::RectOf;
using ui::WidgetFactory;

namespace {

constexpr int kBadges = 6;
constexpr engine::Vector2 kBadgeSize{92, 40};
constexpr float kRangeSize = 19, kCriticalSize = 12;

constexpr const char* kRangeKey = "TEXT_DAMAGE_RANGE";
constexpr const char* kCriticalKey = "TEXT_DAMAGE_CRITICAL";

std::string Text(const char* key, const char* english) {
    std::string text = app::LanguageManager::GetText(key);
    return text.empty() ? english : text;
}

}  // namespace

std::string UIDamagePreview::RangeText(const DamageRange& range) {
    if (range.min == range.max) return app::FormatN0(static_cast<float>(range.min));
    return app::CompositeFormat(Text(kRangeKey, "{0}–{1}"),
                                {app::FormatN0(static_cast<float>(range.min)),
                                 app::FormatN0(static_cast<float>(range.max))});
}

std::string UIDamagePreview::CriticalText(const DamageRange& range) {
    if (!range.canCritical || range.criticalMax <= range.max) return "";
    return app::CompositeFormat(Text(kCriticalKey, "crit {0}"),
                                {app::FormatN0(static_cast<float>(range.criticalMax))});
}

void UIDamagePreview::LateUpdate() {
    targets_.clear();
    GamePlayManager* manager = GamePlayManager::Singleton();
    const CharacterEntity* active = manager != nullptr ? manager->ActiveCharacter() : nullptr;
    // Only while the battle waits for the player's tap.
    const bool choosing = active != nullptr && active->IsPlayerCharacter() &&
                          !active->IsDoingAction() && !manager->IsAutoPlay() &&
                          !manager->IsEnding();
    size_t used = 0;
    if (choosing) {
        for (CharacterEntity* target : TurnCandidates(*manager)) {
            if (used >= badges.size()) break;
            if (!target->selectable || target->Hp() <= 0) continue;
            const DamageRange range = PreviewDamage(*active, *target);
            if (!range.deals) continue;
            Badge& badge = badges[used++];
            GameObject* root = badge.root.Get();
            if (root == nullptr) continue;
            if (auto* follow = root->GetComponent<ui::UIFollowWorldObject>())
                follow->targetObject = target->BodyEffectContainer();
            if (engine::Text* text = badge.range.Get()) text->SetText(RangeText(range));
            if (engine::Text* text = badge.critical.Get()) text->SetText(CriticalText(range));
            if (!root->ActiveSelf()) root->SetActive(true);
            targets_.emplace_back(target);
        }
    }
    for (size_t i = used; i < badges.size(); ++i) {
        GameObject* root = badges[i].root.Get();
        if (root != nullptr && root->ActiveSelf()) root->SetActive(false);
    }
}

UIDamagePreview* BuildDamagePreview(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* container = WidgetFactory::Object(canvas, "DamagePreview");
    RectOf(container)->Stretch();
    auto* view = container->AddComponent<UIDamagePreview>();
    for (int i = 0; i < kBadges; ++i) {
        engine::Image* panel = WidgetFactory::Panel(container, "Badge" + std::to_string(i),
                                                    engine::Color(0.08f, 0.07f, 0.1f, 0.8f),
                                                    t.smallRadius);
        panel->SetRaycastTarget(false);
        panel->SetOutline(engine::Color(1, 0.85f, 0.25f, 0.9f), 2);
        GameObject* root = panel->Owner();
        RectOf(root)->SetSizeDelta(kBadgeSize);
        root->AddComponent<ui::UIFollowWorldObject>();
        engine::Text* range = WidgetFactory::Label(root, "Range", "", kRangeSize,
                                                   engine::Color(1, 0.92f, 0.6f),
                                                   engine::TextAnchor::MiddleCenter);
        range->SetFontStyle(engine::Text::Style::Bold);
        range->SetRaycastTarget(false);
        RectOf(range->Owner())->SetFixed({0.5f, 1}, {0, -1}, {kBadgeSize.x - 6, 23});
        engine::Text* critical = WidgetFactory::Label(root, "Critical", "", kCriticalSize,
                                                      engine::Color(1, 0.6f, 0.25f),
                                                      engine::TextAnchor::MiddleCenter);
        critical->SetRaycastTarget(false);
        RectOf(critical->Owner())->SetFixed({0.5f, 0}, {0, 1}, {kBadgeSize.x - 6, 15});
        view->badges.push_back({root, range, critical});
        root->SetActive(false);
    }
    return view;
}

void AddDamagePreviewTexts() {
    app::TextTable& texts = app::LanguageManager::Texts();
    texts.try_emplace(kRangeKey, "{0}–{1}");
    texts.try_emplace(kCriticalKey, "crit {0}");
}

}  // namespace vantorra::battle::screens
