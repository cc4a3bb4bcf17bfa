// The battle's top bar: the auto-play and double-speed switches (kept in step with the stored
// options) and the wave counter.
#pragma once

#include "engine/Object.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/UIBase.h"

namespace vantorra::battle {
class GamePlayManager;
}

namespace vantorra::battle::screens {

class UIGamePlayGeneric : public ui::UIBase {
public:
    engine::Ref<engine::Toggle> toggleAutoPlay;
    engine::Ref<engine::Toggle> toggleSpeedMultiply;
    bool isAutoPlayDirty = false;
    bool isSpeedMultiplyDirty = false;

    void OnToggleAutoPlay(bool isOn);
    void OnToggleSpeedMultiply(bool isOn);

protected:
    void Start() override;
    void Update() override;
    GamePlayManager* Manager();

private:
    engine::Ref<GamePlayManager> manager_;
};

class UIGamePlay : public UIGamePlayGeneric {
public:
    engine::Ref<engine::Text> textWave;

protected:
    void Update() override;
};

}  // namespace vantorra::battle::screens
