// GameHost: fills the hooks the management screens (ScreenServices) and the battle (BattleHost)
// call with the game instance's dialogs and scene changes, for as long as it lives; it sits on
// the game instance's object, so the hooks go back to their harmless fallbacks when the game
// instance is gone. It also plays the interface sounds of errors, rewards, confirmed prices and
// won battles.
#pragma once

#include "app/GameInstance.h"
#include "battle/BattleEvents.h"
#include "engine/Component.h"
#include "screens/UIRewardItems.h"
#include "ui/UIToast.h"

namespace vantorra::scenes {

class GameHost : public engine::Component, public battle::BattleObserver {
public:
    engine::Ref<app::GameInstance> instance;
    // The reward dialog's item cards.
    engine::Ref<screens::UIRewardItems> rewardItems;
    engine::Ref<ui::UIToast> toast;

    // A won battle is heard as a reward.
    void OnWin(const service::FinishStageResult& result, int deadCharacters) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::scenes
