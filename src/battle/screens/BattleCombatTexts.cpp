// Combat texts made from the battle's events.
#include "battle/screens/BattleCombatTexts.h"

#include "battle/CharacterBuff.h"
#include "battle/GamePlayManager.h"

namespace vantorra::battle::screens {

void BattleCombatTexts::Awake() {
    BattleEvents::Add(this);
}

void BattleCombatTexts::OnDestroy() {
    BattleEvents::Remove(this);
}

// Blocked before critical before plain: a blocked critical hit reads as blocked.
void BattleCombatTexts::OnHit(const CharacterEntity*, const BaseCharacterEntity& target, int damage,
                              bool critical, bool blocked) {
    GamePlayManager* manager = GamePlayManager::Singleton();
    if (manager == nullptr) return;
    if (blocked)
        manager->SpawnBlockText(damage, target);
    else if (critical)
        manager->SpawnCriticalText(damage, target);
    else
        manager->SpawnDamageText(damage, target);
}

void BattleCombatTexts::OnMiss(const CharacterEntity*, const BaseCharacterEntity& target) {
    if (GamePlayManager* manager = GamePlayManager::Singleton()) manager->SpawnMissText(target);
}

// A heal shows its amount, a poison its amount without the sign.
void BattleCombatTexts::OnBuffTick(const CharacterBuff& buff, int amount) {
    GamePlayManager* manager = GamePlayManager::Singleton();
    const BaseCharacterEntity* receiver = buff.Receiver();
    if (manager == nullptr || receiver == nullptr || amount == 0) return;
    if (amount >= 1)
        manager->SpawnHealText(amount, *receiver);
    else
        manager->SpawnPoisonText(-amount, *receiver);
}

}  // namespace vantorra::battle::screens
