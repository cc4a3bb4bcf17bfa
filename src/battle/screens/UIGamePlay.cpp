// The top bar's switches and wave counter.
#include "battle/screens/UIGamePlay.h"

#include "battle/GamePlayManager.h"
#include "engine/World.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"

namespace vantorra::battle::screens {

GamePlayManager* UIGamePlayGeneric::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<GamePlayManager>();
    return manager_.Get();
}

void UIGamePlayGeneric::Start() {
    // Bound once the layout has set the switches; the first Update then draws the stored options.
    if (engine::Toggle* toggle = toggleAutoPlay.Get()) {
        toggle->OnValueChanged().Remove(this, "OnToggleAutoPlay");
        toggle->OnValueChanged().Add(this, "OnToggleAutoPlay",
                                     [this](bool isOn) { OnToggleAutoPlay(isOn); });
    }
    if (engine::Toggle* toggle = toggleSpeedMultiply.Get()) {
        toggle->OnValueChanged().Remove(this, "OnToggleSpeedMultiply");
        toggle->OnValueChanged().Add(this, "OnToggleSpeedMultiply",
                                     [this](bool isOn) { OnToggleSpeedMultiply(isOn); });
    }
    // The flags start as the opposite of the options so that the first frame draws them.
    if (GamePlayManager* manager = Manager()) {
        isAutoPlayDirty = !manager->IsAutoPlay();
        isSpeedMultiplyDirty = !manager->IsSpeedMultiply();
    }
    Update();
}

void UIGamePlayGeneric::Update() {
    GamePlayManager* manager = Manager();
    if (manager == nullptr) return;
    if (const bool autoPlay = manager->IsAutoPlay(); autoPlay != isAutoPlayDirty) {
        if (engine::Toggle* toggle = toggleAutoPlay.Get()) toggle->SetIsOnWithoutNotify(autoPlay);
        isAutoPlayDirty = autoPlay;
    }
    if (const bool speed = manager->IsSpeedMultiply(); speed != isSpeedMultiplyDirty) {
        if (engine::Toggle* toggle = toggleSpeedMultiply.Get()) toggle->SetIsOnWithoutNotify(speed);
        isSpeedMultiplyDirty = speed;
    }
}

void UIGamePlayGeneric::OnToggleAutoPlay(bool isOn) {
    if (GamePlayManager* manager = Manager()) manager->SetIsAutoPlay(isOn);
}

void UIGamePlayGeneric::OnToggleSpeedMultiply(bool isOn) {
    if (GamePlayManager* manager = Manager()) manager->SetIsSpeedMultiply(isOn);
}

void UIGamePlay::Update() {
    UIGamePlayGeneric::Update();
    engine::Text* text = textWave.Get();
    GamePlayManager* manager = Manager();
    if (text == nullptr || manager == nullptr) return;
    const int wave = manager->CurrentWave();
    // Without a language file the label reads as its English default, as labels do.
    std::string format = app::LanguageManager::GetText("TEXT_BATTLE_WAVE");
    if (format.empty()) format = "Wave {0}/{1}";
    text->SetText(wave > 0 ? app::CompositeFormat(format, {std::to_string(wave),
                                                   std::to_string(manager->MaxWave())})
                           : "");
}

}  // namespace vantorra::battle::screens
