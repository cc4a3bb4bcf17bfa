// The turn-order strip; see UITurnOrder.h.
#include "battle/screens/UITurnOrder.h"

#include <algorithm>
#include <string>

#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "battle/TurnOrder.h"
#include "data/GameDatabase.h"
#include "engine/widgets/RectTransform.h"
#include "player/PlayerItem.h"
#include "screens/ScreenDrawing.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::Color;
using engine::GameObject;
using engine::RectOf;
using ui::WidgetFactory;

namespace {

// Canvas units at the reference size.
constexpr float kActingSize = 56, kNextSize = 44, kGap = 8, kActingGap = 18, kFrameWidth = 3;
// Kept free at both ends of the strip when LateUpdate works out how many slots fit.
constexpr float kMargin = 12;
// The frame shows as a band of the side's colour under the portrait.
constexpr float kSideBand = 8;

// Without a database the party is blue and the foes are red.
Color SideColour(bool party) {
    const data::GameDatabase* db = data::GameDatabase::Current();
    const data::LookColor c = db != nullptr
                                  ? (party ? db->looks.partyColor : db->looks.foeColor)
                                  : (party ? data::LookColor{0.2f, 0.45f, 0.95f, 1}
                                           : data::LookColor{0.85f, 0.2f, 0.2f, 1});
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// Sets the frame on each call, as the acting mark and side can change with whoever fills the slot,
// but draws the portrait again only when the item or the stun differs from what the slot last
// drew.
void UITurnOrder::Draw(Slot& slot, CharacterEntity& character, bool acting) {
    const Color side = SideColour(character.IsPlayerCharacter());
    if (engine::Image* frame = slot.frame.Get()) {
        // The acting one stands out with a light ring; the side still shows inside it.
        frame->SetColor(side);
        frame->SetOutline(acting ? ui::Theme::Current().highlight : Color(0, 0, 0, 0.6f),
                          acting ? kFrameWidth : 1);
    }
    const std::shared_ptr<player::PlayerItem>& item = character.Item();
    const bool stunned = character.IsStunned();
    // The slot holds its item weakly, so it does not keep it alive; an expired one locks to null
    // and counts as a change. Comparing the stun too brings a redraw both when it starts and when
    // it ends.
    if (item != nullptr && (item != slot.drawn.lock() || stunned != slot.drawnStunned)) {
        if (engine::Image* portrait = slot.portrait.Get()) {
            // The picture is drawn first, so that the grey tint is laid over it and not replaced
            // by it.
            vantorra::screens::DrawItemPicture(portrait, *item);
            // A stunned one's turn will pass: its portrait stands greyed in the strip.
            if (stunned) portrait->SetColor(Color(0.4f, 0.4f, 0.45f, 1));
        }
        slot.drawn = item;
        slot.drawnStunned = stunned;
    }
}

void UITurnOrder::OnEnable() {
    BattleEvents::Add(this);
    dirty_ = true;  // what it missed while off
}

void UITurnOrder::OnDisable() {
    BattleEvents::Remove(this);
}

// Rebuilds the list of actors, leaving it empty when there is no manager, no active character or
// the battle is ending. LateUpdate hides the strip for an empty list.
void UITurnOrder::Forecast(const GamePlayManager* manager) {
    shown_.clear();
    TurnForecast forecast;
    if (manager != nullptr && !manager->IsEnding() && manager->ActiveCharacter() != nullptr)
        forecast = ForecastTurns(*manager, kTurnOrderNext);
    if (forecast.active != nullptr) {
        shown_.emplace_back(forecast.active);
        for (CharacterEntity* next : forecast.next) shown_.emplace_back(next);
    }
    // These record what the forecast was made for, even when it came out empty; LateUpdate
    // compares them to avoid a new forecast every frame.
    forecastFor_ = manager;
    forecastActive_ = manager != nullptr ? manager->ActiveCharacter() : nullptr;
    forecastEnding_ = manager != nullptr && manager->IsEnding();
    dirty_ = false;
}

// Forecasts again only if something changed, then lays out the slots every frame so that the strip
// follows its width.
void UITurnOrder::LateUpdate() {
    const GamePlayManager* manager = GamePlayManager::Singleton();
    // A character that no longer exists leaves an empty reference, which calls for a new forecast
    // even if no event came.
    const bool gone = std::any_of(shown_.begin(), shown_.end(),
                                  [](const engine::Ref<CharacterEntity>& c) { return !c; });
    if (dirty_ || gone || manager != forecastFor_ ||
        (manager != nullptr && (manager->ActiveCharacter() != forecastActive_.Get() ||
                                manager->IsEnding() != forecastEnding_)))
        Forecast(manager);
    GameObject* box = container.Get();
    if (box == nullptr) return;
    const bool visible = !shown_.empty();
    if (box->ActiveSelf() != visible) box->SetActive(visible);
    if (!visible) return;

    // As many as the width takes, centred; the acting one first.
    const float width = RectOf(Owner())->GetRect().width - 2 * kMargin;
    // The acting slot is always counted; the rest share what is left. The last slot has no gap
    // after it, hence the added kGap. With a width of 300 this is (300 - 56 - 18 + 8) / 52 = 4.5,
    // cut to 4, so 5 slots fit.
    const int fit = 1 + std::max(0, static_cast<int>((width - kActingSize - kActingGap + kGap) /
                                                     (kNextSize + kGap)));
    const int count = std::min({fit, static_cast<int>(shown_.size()),
                                static_cast<int>(slots.size())});
    // The wider gap after the acting slot replaces one normal gap, so only the difference is
    // added. Five slots take 56 + 10 + 4 * 52 = 274.
    const float total = kActingSize + (count > 1 ? kActingGap - kGap : 0) +
                        static_cast<float>(count - 1) * (kNextSize + kGap);
    // The running left edge of the next slot. For a total of 274 it starts at -137, puts the first
    // centre at -109 and moves on to -63.
    float x = -total / 2;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        GameObject* root = slot.root.Get();
        if (root == nullptr) continue;
        const bool used = i < count;
        if (root->ActiveSelf() != used) root->SetActive(used);
        if (!used) continue;
        CharacterEntity* character = shown_[static_cast<size_t>(i)].Get();
        if (character == nullptr) continue;
        const float size = i == 0 ? kActingSize : kNextSize;
        RectOf(root)->SetFixed({0.5f, 0.5f}, {x + size / 2, 0}, {size, size});
        x += size + (i == 0 ? kActingGap : kGap);
        Draw(slot, *character, i == 0);
    }
    // Cut to what was laid out, so Shown lists no one beyond the visible slots. The actors dropped
    // here come back only with the next Forecast.
    shown_.resize(static_cast<size_t>(count));
}

// The strip is anchored across the whole upper edge with no extra width, so it is as wide as the
// canvas; LateUpdate counts on that width for its fit.
UITurnOrder* BuildTurnOrderStrip(GameObject* canvas, float top) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* strip = WidgetFactory::Object(canvas, "TurnOrder");
    RectOf(strip)->SetAnchors({0, 1}, {1, 1});
    RectOf(strip)->SetPivot({0.5f, 1});
    RectOf(strip)->SetAnchoredPosition({0, -top});
    RectOf(strip)->SetSizeDelta({0, kTurnOrderStripHeight});
    auto* view = strip->AddComponent<UITurnOrder>();
    GameObject* slots = WidgetFactory::Object(strip, "Slots");
    RectOf(slots)->Stretch();
    view->container = slots;
    // The bound is inclusive: one slot for the acting character and kTurnOrderNext for those after
    // it, nine in all.
    for (int i = 0; i <= kTurnOrderNext; ++i) {
        UITurnOrder::Slot slot;
        engine::Image* frame =
            WidgetFactory::Panel(slots, "Slot" + std::to_string(i), t.panelRaised, t.smallRadius);
        frame->SetRaycastTarget(false);
        RectOf(frame->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, {kNextSize, kNextSize});
        engine::Image* portrait = WidgetFactory::Icon(frame->Owner(), "Portrait", "", t.secondary);
        portrait->SetRaycastTarget(false);
        // The insets leave the frame visible round the portrait: in a slot of 44 the picture is 38
        // wide and 33 high.
        RectOf(portrait->Owner())->Stretch(kFrameWidth, kSideBand, kFrameWidth, kFrameWidth);
        slot.root = frame->Owner();
        slot.frame = frame;
        slot.portrait = portrait;
        view->slots.push_back(slot);
    }
    slots->SetActive(false);
    return view;
}

}  // namespace vantorra::battle::screens
