// BattleTapInput: turns the player's taps on the battlefield into the battle's one way in for a
// choice, GamePlayManager::ChooseAction(the action the menu holds, the tapped character). A tap
// on a button, the menu or a dialog belongs to it; the stats views and combat texts ride on the
// characters and let taps through.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::engine {
class Camera;
}

namespace vantorra::battle::screens {

class BattleTapInput final : public engine::Component {
public:
    // The camera through which taps are cast into the scene; the main camera when not set.
    engine::Ref<engine::Camera> inputCamera;
    // The floating views a tap passes through.
    engine::Ref<engine::GameObject> statsContainer, combatTextContainer;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsTapOnTheScreens(engine::Vector2 point) const;
};

}  // namespace vantorra::battle::screens
