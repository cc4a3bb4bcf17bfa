// The damage badges over the foes while a target is chosen; see UIDamagePreview.h.
#include "battle/screens/UIDamagePreview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleTactics.h"
#include "battle/CharacterEntity.h"
#include "battle/DamagePreview.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "battle/TurnOrder.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::GameObject;
using engine::RectOf;
using ui::WidgetFactory;

namespace {

// LateUpdate fills the badges from the front and stops when all are taken, so with six of them a
// seventh target would get no badge.
constexpr int kBadges = 6;
// Wide enough for two three-digit numbers around a full-width range sign (Japanese).
constexpr engine::Vector2 kBadgeSize{112, 44};
// The range line is larger than the critical line because it is the number to read first; both
// must fit the label heights set in BuildDamagePreview.
constexpr float kRangeSize = 20, kCriticalSize = 13;

constexpr const char* kRangeKey = "TEXT_DAMAGE_RANGE";
constexpr const char* kCriticalKey = "TEXT_DAMAGE_CRITICAL";
constexpr const char* kStrongKey = "TEXT_DAMAGE_ELEMENT_STRONG";
constexpr const char* kWeakKey = "TEXT_DAMAGE_ELEMENT_WEAK";

// An empty answer from the language table counts as missing, so the English given by the caller is
// shown instead of a blank.
std::string Text(const char* key, const char* english) {
    std::string text = app::LanguageManager::GetText(key);
    return text.empty() ? english : text;
}

}  // namespace

// Equal ends collapse to one number, so 40 and 40 give "40". Otherwise the language's pattern
// receives the minimum as {0} and the maximum as {1}, which lets a translation choose its own
// range sign.
std::string UIDamagePreview::RangeText(const DamageRange& range) {
    if (range.min == range.max) return app::FormatN0(static_cast<float>(range.min));
    return app::CompositeFormat(Text(kRangeKey, "{0}–{1}"),
                                {app::FormatN0(static_cast<float>(range.min)),
                                 app::FormatN0(static_cast<float>(range.max))});
}

// Empty unless a critical can land and beats the plain maximum: with max 45, a criticalMax of 90
// gives "crit 90", while 45 gives nothing because the range already says it.
std::string UIDamagePreview::CriticalText(const DamageRange& range) {
    if (!range.canCritical || range.criticalMax <= range.max) return "";
    return app::CompositeFormat(Text(kCriticalKey, "crit {0}"),
                                {app::FormatN0(static_cast<float>(range.criticalMax))});
}

// A rate of exactly 1 is neutral and yields no word; 1.5 reads as strong and 0.5 as weak.
std::string UIDamagePreview::ElementText(float damageRate) {
    if (damageRate > 1) return Text(kStrongKey, "strong");
    if (damageRate < 1) return Text(kWeakKey, "weak");
    return "";
}

// Rebuilds the badges from the battle's state each frame: gather the targets, fill and place a
// badge for each, push overlapping ones apart, then hide the rest. Nothing needs to be told when a
// turn starts or ends.
void UIDamagePreview::LateUpdate() {
    // Cleared before any condition is tested, so the list is empty on frames where no target is
    // being chosen.
    targets_.clear();
    GamePlayManager* manager = GamePlayManager::Singleton();
    const CharacterEntity* active = manager != nullptr ? manager->ActiveCharacter() : nullptr;
    // Only while the battle waits for the player's tap.
    const bool choosing = active != nullptr && active->IsPlayerCharacter() &&
                          !active->IsDoingAction() && !manager->IsAutoPlay() &&
                          !manager->IsEnding();
    const engine::Camera* camera = engine::Camera::Main();
    struct Placed {
        engine::RectTransform* rect;
        engine::Vector2 at;
    };
    std::vector<Placed> placed;
    // Counts the badges taken this frame. It stays 0 when nobody is choosing or there is no
    // camera, and the last loop then hides them all.
    size_t used = 0;
    if (choosing && camera != nullptr) {
        for (CharacterEntity* target : TurnCandidates(*manager)) {
            if (used >= badges.size()) break;
            if (!target->selectable || target->Hp() <= 0) continue;
            const DamageRange range = PreviewDamage(*active, *target);
            // Tested before a badge is taken, so a target the action deals no damage to leaves no
            // gap in the row of badges.
            if (!range.deals) continue;
            Badge& badge = badges[used++];
            GameObject* root = badge.root.Get();
            if (root == nullptr) continue;
            if (engine::Text* text = badge.range.Get()) text->SetText(RangeText(range));
            if (engine::Text* text = badge.critical.Get()) {
                // The element's word beside the critical: the numbers above already count it.
                std::string line = CriticalText(range);
                const std::string element =
                    ElementText(ElementRatesBetween(active, *target).damageRate);
                // The separator appears only between two parts: "crit 90 · strong" with both,
                // plain "strong" when no critical is shown.
                if (!element.empty()) line += (line.empty() ? "" : " · ") + element;
                text->SetText(line);
            }
            if (!root->ActiveSelf()) root->SetActive(true);
            // Never over the figure it is about: beside its chest on a wide screen, on the side
            // facing the middle of the field; over its head on a tall one, where the sides stand
            // one above the other and foes stand close beside each other.
            const engine::Vector3 chest =
                camera->WorldToScreenPoint(target->BodyEffectContainer()->Position());
            const engine::Vector3 head = camera->WorldToScreenPoint(target->UiContainer()->Position());
            const engine::Vector3 feet = camera->WorldToScreenPoint(target->Owner()->Position());
            // Measured on screen in pixels, the same space as the projected points, so the offsets
            // below can mix the two.
            const engine::Rect badgeRect = RectOf(root)->ScreenRect();
            const float screenWidth = static_cast<float>(engine::Screen::Width());
            engine::Vector2 at{chest.x, chest.y};
            // Tall screen: the higher of head and feet is the base, as y grows upward. With the
            // head at 800, the feet at 600 and a badge 44 high, y becomes 800 + 22 + 4 = 826.
            if (engine::Screen::Height() > engine::Screen::Width()) {
                at.y = std::max(head.y, feet.y) + badgeRect.height / 2 + 4;
            } else {
                // The figure's half width is estimated as 0.3 of its height on screen. A head at
                // 500 and feet at 300 give 60; with a badge 112 wide the shift is 60 + 56 = 116
                // pixels.
                const float figureHalfWidth = 0.3f * std::abs(head.y - feet.y);
                // Right of the middle the badge moves left; at the middle or left of it, it moves
                // right.
                const float towardMiddle = chest.x > screenWidth / 2 ? -1.0f : 1.0f;
                at.x += towardMiddle * (figureHalfWidth + badgeRect.width / 2);
            }
            // Only recorded here, since overlaps can be settled only once every badge has its
            // wanted spot.
            placed.push_back({RectOf(root), at});
            targets_.emplace_back(target);
        }
    }
    // Where two foes stand close, the farther one's badge steps aside,
    // clear of the nearer one's, so every range stays readable (up would run into the views over
    // the heads).
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.at.y < b.at.y; });
    // Goes from the lowest badge upward, comparing each with those already settled. Only x
    // changes, and the sideways direction is kept: with width 112, a badge at 540 touching one at
    // 500 goes to 500 + 114 = 614, and equal x goes right.
    for (size_t i = 0; i < placed.size(); ++i) {
        const engine::Rect size = placed[i].rect->ScreenRect();
        for (size_t j = 0; j < i; ++j) {
            const engine::Vector2 below = placed[j].at;
            if (std::abs(placed[i].at.x - below.x) < size.width &&
                std::abs(placed[i].at.y - below.y) < size.height)
                placed[i].at.x = below.x + (placed[i].at.x >= below.x ? 1.0f : -1.0f) *
                                               (size.width + 2);
        }
        // Written after the inner loop, which works on the recorded spots rather than on the
        // rects' current positions.
        placed[i].rect->SetPosition(placed[i].at);
    }
    // Badges beyond those used may still be showing from an earlier frame, so they are switched
    // off here.
    for (size_t i = used; i < badges.size(); ++i) {
        GameObject* root = badges[i].root.Get();
        if (root != nullptr && root->ActiveSelf()) root->SetActive(false);
    }
}

// Creates all the badges up front, hidden, under one container stretched over the canvas;
// LateUpdate reuses them instead of creating objects during battle.
UIDamagePreview* BuildDamagePreview(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* container = WidgetFactory::Object(canvas, "DamagePreview");
    RectOf(container)->Stretch();
    auto* view = container->AddComponent<UIDamagePreview>();
    for (int i = 0; i < kBadges; ++i) {
        engine::Image* panel = WidgetFactory::Panel(container, "Badge" + std::to_string(i),
                                                    engine::Color(0.08f, 0.07f, 0.1f, 0.8f),
                                                    t.smallRadius);
        // The panel and both labels ignore raycasts, so a badge does not take the tap meant for
        // the foe beneath it.
        panel->SetRaycastTarget(false);
        panel->SetOutline(engine::Color(1, 0.85f, 0.25f, 0.9f), 2);
        GameObject* root = panel->Owner();
        RectOf(root)->SetSizeDelta(kBadgeSize);
        engine::Text* range = WidgetFactory::Label(root, "Range", "", kRangeSize,
                                                   engine::Color(1, 0.92f, 0.6f),
                                                   engine::TextAnchor::MiddleCenter);
        range->SetFontStyle(engine::Text::Style::Bold);
        range->SetWrap(false);
        range->SetRaycastTarget(false);
        // The two lines fill the badge exactly: 2 inset, 24 for the range, 16 for the critical and
        // 2 inset make its height of 44. Changing one means changing the others.
        RectOf(range->Owner())->SetFixed({0.5f, 1}, {0, -2}, {kBadgeSize.x - 6, 24});
        engine::Text* critical = WidgetFactory::Label(root, "Critical", "", kCriticalSize,
                                                      engine::Color(1, 0.72f, 0.4f),
                                                      engine::TextAnchor::MiddleCenter);
        critical->SetRaycastTarget(false);
        RectOf(critical->Owner())->SetFixed({0.5f, 0}, {0, 2}, {kBadgeSize.x - 6, 16});
        view->badges.push_back({root, range, critical});
        root->SetActive(false);
    }
    return view;
}

// try_emplace leaves an existing entry alone, so a translation already in the table wins and
// calling this again changes nothing.
void AddDamagePreviewTexts() {
    app::TextTable& texts = app::LanguageManager::Texts();
    texts.try_emplace(kRangeKey, "{0}–{1}");
    texts.try_emplace(kCriticalKey, "crit {0}");
    texts.try_emplace(kStrongKey, "strong");
    texts.try_emplace(kWeakKey, "weak");
}

}  // namespace vantorra::battle::screens
