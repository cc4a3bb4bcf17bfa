// BattleStatsViews: the stats views listen to the battle. Each character set into a formation
// (BattleObserver::OnCharacterPlaced) gets a copy of the manager's stats view template under the
// manager's stats container, bound to it, and becomes the character's uiCharacterStats (the
// character hides it while dead and destroys it with itself). A battle without its screens has
// no listener and makes no view.
#pragma once

#include "battle/BattleEvents.h"
#include "engine/Component.h"

namespace vantorra::battle::screens {

class BattleStatsViews final : public engine::Component, public BattleObserver {
public:
    void OnCharacterPlaced(CharacterEntity& character) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::battle::screens
