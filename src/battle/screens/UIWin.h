// UIWin: the win screen: rating, the player and the experience, items and soft currency won, and
// the restart, manage-scene and next-stage buttons.
#pragma once

#include <memory>
#include <string>

#include "battle/BattleScreens.h"
#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "ui/UIDataItem.h"

namespace vantorra::data {
class BaseStage;
}
namespace vantorra::engine {
class Animator;
}
namespace vantorra::screens {
class UICurrency;
class UIItemList;
class UIPlayer;
}  // namespace vantorra::screens
namespace vantorra::service {
struct FinishStageResult;
}

namespace vantorra::battle {
class GamePlayManager;
}

namespace vantorra::battle::screens {

using FinishStageResultPtr = std::shared_ptr<service::FinishStageResult>;

class UIWin final : public ui::UIDataItem<FinishStageResultPtr>, public IWinScreen {
public:
    static constexpr const char* ANIM_KEY_BATTLE_RATING = "Rating";

    engine::Ref<engine::Animator> ratingAnimator;
    engine::Ref<vantorra::screens::UIPlayer> uiPlayer;
    engine::Ref<engine::Text> textRewardPlayerExp;
    engine::Ref<engine::Text> textRewardCharacterExp;
    engine::Ref<vantorra::screens::UIItemList> uiRewardItems;
    engine::Ref<vantorra::screens::UICurrency> uiRewardCurrency;
    // The stage's star goals, each met or not by this win, and what the new ones paid.
    engine::Ref<engine::Text> textStarGoals;
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonGoToManageScene;
    engine::Ref<engine::Button> buttonGoToNextStage;

    // The first stage the playing one unlocks, or nullptr on the last stage of a chain.
    static const data::BaseStage* NextStage();

    void SetData(FinishStageResultPtr result) override;
    void Show() override;
    void Hide() override { UIDataItem::Hide(); }
    bool IsVisible() override { return UIDataItem::IsVisible(); }
    bool IsVisible() const override { return const_cast<UIWin*>(this)->UIDataItem::IsVisible(); }

    void UpdateData() override;
    void Clear() override;
    bool IsEmpty() const override { return data == nullptr; }

    // "★ Win   ☆ No hero lost   ★ In 14 turns", and on a second line what the new goals and a
    // first clear paid; "" for a stage without goals that paid nothing.
    static std::string StarGoalsLine(const service::FinishStageResult& result);

    void OnClickRestart();
    void OnClickGoToManageScene();
    void OnClickGoToNextStage();

private:
    GamePlayManager* Manager();
    engine::Ref<GamePlayManager> manager_;
};

}  // namespace vantorra::battle::screens
