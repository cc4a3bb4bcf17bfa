// The replay's pause and speed buttons and keys.
#include "scenes/battle/ReplayControls.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "battle/BaseGamePlayManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/RectTransform.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::scenes {

namespace {

// Where the bar sits: bottom centre, where the action menu would be; a replay's party never
// waits for a tap, so the menu stays hidden and the top bar and turn-order strip stay clear.
constexpr float kBarWidth = 300;
constexpr float kBarHeight = 36;
constexpr float kBarBottom = 24;
// Slots are a quarter of the bar, 300 / 4 = 75, so buttons of 70 leave gaps of 5 and the fourth
// ends at 3 * 75 + 70 = 295.
constexpr float kButtonWidth = 70;

}  // namespace

void ReplayControls::Pause(bool paused) {
    paused_ = paused;
    Apply();
}

// Picking a speed also resumes a paused replay.
void ReplayControls::SetSpeed(float speed) {
    speed_ = speed;
    paused_ = false;
    Apply();
}

// A pause is sent as speed 0 while speed_ keeps its value, so going on returns to the speed chosen
// before.
void ReplayControls::Apply() {
    battle::BaseGamePlayManager::SetPlaybackSpeed(paused_ ? 0.0f : speed_);
}

void ReplayControls::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Space)) Pause(!paused_);
    int step = 0;
    if (Input::GetKeyDown(KeyCode::Right)) step = 1;
    // Read after the right key, so left wins when both go down in one frame.
    if (Input::GetKeyDown(KeyCode::Left)) step = -1;
    if (step == 0) return;
    constexpr int last = static_cast<int>(std::size(kSpeeds)) - 1;
    // A speed that is not in kSpeeds counts as the slowest. From 2 (index 1) a step right gives 4;
    // another step is clamped to index 2 and sets 4 again.
    int at = 0;
    for (int i = 0; i <= last; ++i)
        if (kSpeeds[i] == speed_) at = i;
    SetSpeed(kSpeeds[std::clamp(at + step, 0, last)]);
}

ReplayControls* AddReplayControls(engine::World& world) {
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "ReplayControls");
    canvas->GetComponent<engine::Canvas>()->SetSortingOrder(150);
    world.DontDestroyOnLoad(canvas);
    auto* controls = canvas->AddComponent<ReplayControls>();
    engine::GameObject* bar = ui::WidgetFactory::Object(canvas, "Bar");
    engine::RectTransform* rect = engine::RectOf(bar);
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({kBarWidth, kBarHeight});
    rect->SetAnchoredPosition({0, kBarBottom});
    const auto button = [&](const std::string& name, const std::string& label, int index,
                            auto onClick) {
        engine::Button* made =
            ui::WidgetFactory::Button(bar, name, label, ui::ButtonStyle::Secondary);
        engine::RectTransform* at = engine::RectOf(made->Owner());
        at->SetAnchors({0, 0.5f}, {0, 0.5f});
        at->SetPivot({0, 0.5f});
        at->SetSizeDelta({kButtonWidth, kBarHeight});
        at->SetAnchoredPosition({index * (kBarWidth / 4), 0});
        made->OnClick().Add(controls, "Replay" + name, onClick);
    };
    // The handlers hold a Ref rather than the raw pointer, so a click does nothing once the Ref
    // yields no component.
    const engine::Ref<ReplayControls> self(controls);
    button("Pause", "Pause", 0, [self] {
        if (ReplayControls* c = self.Get()) c->Pause(!c->Paused());
    });
    // Slot 0 is the pause button, so speeds start at slot 1. Three speeds fill the four slots;
    // another entry in kSpeeds needs a different divisor than kBarWidth / 4. Names are cut to
    // whole numbers, so two speeds such as 1 and 1.5 would both be called X1.
    for (int i = 0; i < static_cast<int>(std::size(ReplayControls::kSpeeds)); ++i) {
        const float speed = ReplayControls::kSpeeds[i];
        const std::string name = "X" + std::to_string(static_cast<int>(speed));
        button(name, "x" + std::to_string(static_cast<int>(speed)), i + 1, [self, speed] {
            if (ReplayControls* c = self.Get()) c->SetSpeed(speed);
        });
    }
    return controls;
}

}  // namespace vantorra::scenes
