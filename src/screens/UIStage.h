// Stage views: a stage's details (texts, stamina cost, rewards, foes, locked or not) and the
// preparation panel with the current formation and an optional helper, which starts the battle.
#pragma once

#include <string>
#include <vector>

#include "data/Stage.h"
#include "engine/widgets/Button.h"
#include "screens/ScreenServices.h"
#include "screens/UIFormationManager.h"
#include "screens/UIItem.h"
#include "screens/UIPlayer.h"
#include "ui/UIDataItem.h"

namespace vantorra::screens {

// The parts that do not depend on the stage kind.
struct StageDrawing {
    static void DrawStage(const data::BaseStage* stage, engine::Text* title,
                          engine::Text* description, engine::Text* number, engine::Image* icon,
                          UIStamina* requireStamina, engine::Text* rewardPlayerExp,
                          engine::Text* rewardCharacterExp, UIItemList* rewards, UIItemList* foes);
    static void DrawUnlockState(const data::BaseStage* stage,
                                const std::vector<engine::Ref<engine::Button>>& buttons,
                                const std::vector<engine::Ref<engine::GameObject>>& whenUnlocked,
                                const std::vector<engine::Ref<engine::GameObject>>& whenLocked);
    // The best rating of a win as stars out of kMaxStars ("" for a stage never won), and the
    // cleared mark shown for a stage won at least once.
    static constexpr int kMaxStars = 3;
    static std::string StarsText(int rating);
    static void DrawClearState(const data::BaseStage* stage, engine::Text* stars,
                               engine::GameObject* cleared);
    // The stage's goals, each met or with what it still pays, and its first-clear reward.
    static void DrawStarGoals(const data::BaseStage* stage, engine::Text* goals);
    static void ShowCurrentFormation(UIFormation* formation, const engine::Prefab& slotTemplate);
    // The first selected helper, or nullptr.
    static std::shared_ptr<player::Player> SelectedHelper(UIHelperList* helpers);
    // Whether the player's selected formation holds at least one of their heroes: a battle
    // without one would spend the stamina and be lost at once.
    static bool SelectedFormationHasHero();
    // Enables the start when the team has a hero, else disables it and says why.
    static void DrawStartState(engine::Button* start, engine::Text* reason);
};

template <class TPreparation, class TStage>
class BaseUIStage : public ui::UIDataItem<const TStage*> {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Text> textStageNumber;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<UIStamina> uiRequireStamina;
    engine::Ref<engine::Text> textRewardPlayerExp;
    engine::Ref<engine::Text> textRewardCharacterExp;
    engine::Ref<UIItemList> uiRewardsItemList;
    engine::Ref<UIItemList> uiEnemyItemList;
    std::vector<engine::Ref<engine::Button>> interactableButtonsWhenUnlocked;
    std::vector<engine::Ref<engine::GameObject>> activeObjectsWhenUnlocked;
    std::vector<engine::Ref<engine::GameObject>> inactiveObjectsWhenUnlocked;
    engine::Ref<engine::Text> textStars;
    engine::Ref<engine::GameObject> clearedObject;
    engine::Ref<engine::Text> textStarGoals;
    engine::Event<> eventSetStagePreparation;

    virtual TPreparation* StagePreparation() const = 0;

    // Bound to the stage's button: hands the stage to the preparation panel, which redraws on
    // its next frame.
    void SetStagePreparationData() {
        if (TPreparation* preparation = StagePreparation()) {
            preparation->data = this->data;
            eventSetStagePreparation.Invoke();
        }
    }

    void UpdateData() override {
        StageDrawing::DrawStage(this->data, textTitle.Get(), textDescription.Get(),
                                textStageNumber.Get(), imageIcon.Get(), uiRequireStamina.Get(),
                                textRewardPlayerExp.Get(), textRewardCharacterExp.Get(),
                                uiRewardsItemList.Get(), uiEnemyItemList.Get());
        StageDrawing::DrawUnlockState(this->data, interactableButtonsWhenUnlocked,
                                      activeObjectsWhenUnlocked, inactiveObjectsWhenUnlocked);
        StageDrawing::DrawClearState(this->data, textStars.Get(), clearedObject.Get());
        StageDrawing::DrawStarGoals(this->data, textStarGoals.Get());
    }
    void Clear() override {}
    bool IsEmpty() const override { return this->data == nullptr || this->data->Id().empty(); }
};

template <class TUI, class TStage>
class BaseUIStagePreparation : public ui::UIDataItem<const TStage*> {
public:
    engine::Ref<UIFormation> uiCurrentFormation;
    engine::Prefab uiFormationSlotTemplate;
    engine::Ref<TUI> uiStage;
    engine::Ref<UIHelperList> uiHelperList;
    // Optional: the start is disabled, with the reason shown, while the team is empty.
    engine::Ref<engine::Button> buttonStart;
    engine::Ref<engine::Text> textStartBlocked;

    void Show() override {
        ui::UIDataItem<const TStage*>::Show();
        StageDrawing::ShowCurrentFormation(uiCurrentFormation.Get(), uiFormationSlotTemplate);
        StageDrawing::DrawStartState(buttonStart.Get(), textStartBlocked.Get());
    }
    void OnClickStartStage() {
        if (!StageDrawing::SelectedFormationHasHero()) {
            StageDrawing::DrawStartState(buttonStart.Get(), textStartBlocked.Get());
            return;
        }
        ScreenServices::StartStage(this->data, StageDrawing::SelectedHelper(uiHelperList.Get()));
    }
    void UpdateData() override {
        if (TUI* view = uiStage.Get()) view->SetData(this->data);
    }
    void Clear() override {}
    bool IsEmpty() const override { return this->data == nullptr || this->data->Id().empty(); }
};

class UIStagePreparation;

class UIStage : public BaseUIStage<UIStagePreparation, data::Stage> {
public:
    engine::Ref<UIStagePreparation> uiStagePreparation;
    UIStagePreparation* StagePreparation() const override { return uiStagePreparation.Get(); }
};

class UIStagePreparation : public BaseUIStagePreparation<UIStage, data::Stage> {};

}  // namespace vantorra::screens
