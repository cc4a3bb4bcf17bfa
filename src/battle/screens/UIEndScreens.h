// The lose and pause screens: revive, restart and give up, and continuing a paused battle. Each
// hides itself before it hands the choice to the battle manager, and shows again when the
// service refuses a revive or a restart; giving up always ends on the manage scene.
#pragma once

#include <functional>
#include <string>

#include "battle/screens/BattlePanel.h"
#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/UIBase.h"

namespace vantorra::battle {
class GamePlayManager;
}

namespace vantorra::battle::screens {

class UILose final : public BattlePanel<ui::UIBase> {
public:
    engine::Ref<engine::Button> buttonRevive;
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonGiveUp;
    // Why the battle was lost, when it was not the party falling ("Out of turns"); optional.
    engine::Ref<engine::Text> textReason;
    // The revive's price against the player's gems, and the stamina a restart spends; optional.
    // The revive is disabled when the gems fall short, the restart when the stamina does.
    engine::Ref<engine::Text> textPrice;

    void Show() override;
    void OnClickRevive();
    void OnClickRestart();
    void OnClickGiveUp();

private:
    void ShowCosts();
    GamePlayManager* Manager();
    engine::Ref<GamePlayManager> manager_;
};

class UIPauseGame final : public BattlePanel<ui::UIBase> {
public:
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonGiveUp;
    // The stamina a restart spends, or why it cannot; optional. The restart is disabled when
    // the stamina falls short.
    engine::Ref<engine::Text> textPrice;
    // On: auto play chooses the Smart way; off: at random (optional).
    engine::Ref<engine::Toggle> toggleSmartAutoPlay;

    void Show() override;
    void OnToggleSmartAutoPlay(bool isOn);
    void OnClickContinue();
    void OnClickRestart();
    void OnClickGiveUp();

private:
    GamePlayManager* Manager();
    engine::Ref<GamePlayManager> manager_;
};

// What restarting the playing stage costs: the service refuses a start the stored stage stamina
// cannot pay, so a restart is only offered when it can.
struct RestartCost {
    int price = 0;
    int balance = 0;
    bool Affordable() const { return balance >= price; }
};
RestartCost PlayingStageRestartCost();
// "Restart: 4 Stamina", or what is missing; empty for a stage that costs nothing.
std::string RestartCostLine(const RestartCost& cost);

// Binds `handler` to the button once, however often the screen is shown.
void BindOnce(const engine::Ref<engine::Button>& button, const void* subscriber,
              const std::string& name, std::function<void()> handler);

}  // namespace vantorra::battle::screens
