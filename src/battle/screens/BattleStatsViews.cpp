// A stats view for every character placed into a formation.
#include "battle/screens/BattleStatsViews.h"

#include "battle/BattleScreens.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"

namespace vantorra::battle::screens {

void BattleStatsViews::Awake() {
    BattleEvents::Add(this);
}

void BattleStatsViews::OnDestroy() {
    BattleEvents::Remove(this);
}

void BattleStatsViews::OnCharacterPlaced(CharacterEntity& character) {
    GamePlayManager* manager = GamePlayManager::Singleton();
    if (manager == nullptr) return;
    if (!manager->uiCharacterStatsTemplate || !manager->uiCharacterStatsContainer) {
        manager->LogMissingViewOnce("uiCharacterStatsTemplate");
        return;
    }
    engine::GameObject* view =
        manager->uiCharacterStatsTemplate.Instantiate(manager->uiCharacterStatsContainer.Get());
    view->SetLocalScale(engine::Vector3::One());
    // Named after its character's place, so a script or the layout check tells the views apart
    // (two sides may field the same model).
    if (engine::GameObject* place = character.Container()) {
        const engine::GameObject* side = place->Parent();
        view->SetName("Stats_" + (side != nullptr ? side->Name() + "_" : std::string()) +
                      place->Name());
    }
    for (auto* stats : view->GetComponents<engine::Component>()) {
        if (auto* bound = dynamic_cast<ICharacterStatsView*>(stats))
            bound->SetCharacter(&character);
    }
    character.uiCharacterStats = view;
}

}  // namespace vantorra::battle::screens
