// GameHost: fills the hooks the management screens (ScreenServices) and the battle (BattleHost)
// call with the game instance's dialogs and scene changes, for as long as it lives; it sits on
// the game instance's object, so the hooks go back to their harmless fallbacks when the game
// instance is gone.
#pragma once

#include "app/GameInstance.h"
#include "engine/Component.h"
#include "screens/UIRewardItems.h"
#include "ui/UIToast.h"

namespace vantorra::scenes {

class GameHost : public engine::Component {
public:
    engine::Ref<app::GameInstance> instance;
    // The reward dialog's item cards.
    engine::Ref<screens::UIRewardItems> rewardItems;
    engine::Ref<ui::UIToast> toast;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::scenes
