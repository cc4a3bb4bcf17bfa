// BattleCombatTexts: the combat texts listen to the battle. Each hit, miss and heal or poison
// tick the rules tell (BattleEvents) becomes a floating text over its character, made by the
// manager's Spawn*Text from the templates the screens gave it. A battle without its screens has
// no listener and makes no text.
#pragma once

#include "battle/BattleEvents.h"
#include "engine/Component.h"

namespace vantorra::battle::screens {

class BattleCombatTexts final : public engine::Component, public BattleObserver {
public:
    void OnHit(const CharacterEntity* attacker, const BaseCharacterEntity& target, int damage,
               bool critical, bool blocked) override;
    void OnMiss(const CharacterEntity* attacker, const BaseCharacterEntity& target) override;
    void OnBuffTick(const CharacterBuff& buff, int amount) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::battle::screens
