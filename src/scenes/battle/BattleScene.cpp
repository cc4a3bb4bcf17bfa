// Laying out the battle scene and registering its templates.
#include "scenes/battle/BattleScene.h"

#include <set>

#include "battle/BaseCharacterEntity.h"
#include "battle/BattleAssets.h"
#include "battle/BattleHost.h"
#include "battle/EnvironmentManager.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "player/PlayerItem.h"
#include "scenes/battle/BattleCameraFit.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattlePrefabs.h"
#include "screens/ScreenServices.h"

namespace vantorra::scenes {

namespace {

// Also the index of the helper's place, which follows the slots in BattleFieldPlaces(): slots use
// 0 to 4 and the helper 5, so that list needs at least six entries.
constexpr int kSlots = 5;

// A side of the field: five slot points and, on the party's side, the helper's, the same for
// every screen (the camera fit only turns the camera to the screen's shape).
battle::GamePlayFormation* MakeFormation(engine::World& world, const char* name, float x,
                                         bool withHelper) {
    engine::GameObject* object = world.CreateObject(name);
    object->SetLocalPosition({x, 0, 0});
    auto* formation = object->AddComponent<battle::GamePlayFormation>();
    // The places are written for the party's side and mirrored for the other. The sign of `x`
    // tells the side: a place at local x 1 stays 1 on the left and becomes -1 on the right, so on
    // both sides a positive value leads towards the foes.
    const float towardFoes = x < 0 ? 1.0f : -1.0f;
    const FieldPlaces& places = BattleFieldPlaces();
    for (int i = 0; i < kSlots; ++i) {
        engine::GameObject* slot = world.CreateObject("Slot" + std::to_string(i), object);
        const engine::Vector3 p = places[static_cast<size_t>(i)];
        slot->SetLocalPosition({p.x * towardFoes, p.y, p.z});
        // Filled in slot order, so the index in `containers` is the number in the slot's name.
        formation->containers.emplace_back(slot);
    }
    if (withHelper) {
        engine::GameObject* helper = world.CreateObject("Helper", object);
        const engine::Vector3 p = places[kSlots];
        helper->SetLocalPosition({p.x * towardFoes, p.y, p.z});
        formation->helperContainer = helper;
    }
    return formation;
}

// Effects shared by several skills or buffs end up once in the set, and an empty reference adds
// nothing, so no template is registered under an empty id.
void Collect(const data::CharacterEffectData& effects, std::set<std::string>& into) {
    if (!effects.bodyEffect.Empty()) into.insert(effects.bodyEffect.id);
    if (!effects.floorEffect.Empty()) into.insert(effects.floorEffect.id);
}

void CollectAttack(const data::BaseAttackAnimationData* animation, std::set<std::string>& damages) {
    const data::AssetRef damage = data::DamageOf(animation);
    if (!damage.Empty()) damages.insert(damage.id);
}

}  // namespace

// Works in two passes: first the ids are gathered from heroes, skills, buffs and stages into sets,
// then one template is registered for each id. Gathering first matters because heroes often name
// the same projectile or effect. The templates go to the assets of the given world alone, so
// another world needs its own call.
void RegisterBattleTemplates(engine::World& world, const data::GameDatabase& database,
                             BattleViews views) {
    const bool drawn = views == BattleViews::Shown;
    battle::BattleAssets& assets = battle::BattleAssets::Of(world);
    std::set<std::string> models, damages, effects, scenery;
    for (const auto& [id, item] : database.Items()) {
        // Items that are not heroes have no model, attacks or skills to gather and are passed
        // over.
        const auto* character = dynamic_cast<const data::CharacterItem*>(item);
        if (character == nullptr) continue;
        if (!character->model.Empty()) models.insert(character->model.id);
        for (const auto* animation : character->attackAnimations) CollectAttack(animation, damages);
        for (const data::BaseSkill* skill : character->skills) {
            if (skill == nullptr) continue;
            // Cast and buff effects come from every kind of skill; attacks are read further down,
            // from data::Skill alone.
            Collect(data::CastEffectsOf(skill->castAnimation), effects);
            for (const data::BaseSkillBuff* buff : skill->GetBuffs()) {
                if (buff != nullptr) Collect(buff->buffEffects, effects);
            }
            // A skill of another type still has its cast and buff effects registered above, but
            // brings no projectiles.
            if (const auto* turnSkill = dynamic_cast<const data::Skill*>(skill)) {
                for (const data::SkillAttack& attack : turnSkill->attacks)
                    CollectAttack(attack.attackAnimation, damages);
            }
        }
    }
    for (const auto& [id, stage] : database.Stages()) {
        const auto* turnStage = dynamic_cast<const data::Stage*>(stage);
        // Stages of another type, or without an environment, have no scenery to offer.
        if (turnStage == nullptr || turnStage->environment == nullptr) continue;
        for (const data::AssetRef& piece : turnStage->environment->environmentObjects)
            scenery.insert(piece.id);
    }
    for (const auto& id : models)
        assets.Register(battle::AssetKind::Model, id, CharacterModelPrefab(id, drawn));
    for (const auto& id : damages)
        assets.Register(battle::AssetKind::Damage, id, ProjectilePrefab(id, drawn));
    for (const auto& id : effects)
        assets.Register(battle::AssetKind::Effect, id, EffectPrefab(id, drawn));
    for (const auto& id : scenery)
        assets.Register(battle::AssetKind::Scenery, id, SceneryPrefab(id, drawn));
    // This is set in the current screen services and not in `world`, and whichever views were
    // asked for. MakeCharacterFigure therefore takes its world from the container it is given.
    screens::ScreenServices::Current().characterFigure = MakeCharacterFigure;
}

engine::GameObject* MakeCharacterFigure(engine::GameObject* container,
                                        const player::PlayerItem& item, const std::string& name) {
    const data::CharacterItem* character = item.CharacterData();
    // A missing container, an item without hero data and a hero without a model all end in
    // nullptr, so callers have to check the result before using it.
    if (container == nullptr || character == nullptr || character->model.Empty()) return nullptr;
    const battle::BattleAssets& assets = battle::BattleAssets::Of(container->GetWorld());
    // The template is asked for before it is fetched because the result of Find is used at once
    // below.
    if (!assets.Has(battle::AssetKind::Model, character->model.id)) return nullptr;
    engine::GameObject* figure =
        assets.Find(battle::AssetKind::Model, character->model)->Instantiate(container);
    figure->SetName(name);
    // A copy, so that the shown character never changes the player's own record.
    if (auto* entity = figure->GetComponent<battle::BaseCharacterEntity>())
        entity->SetItem(item.Clone());
    return figure;
}

// The order matters: templates first, then the formations, then the camera fit and the manager
// that refer to them. With no current database only the warning is logged and the rest of the
// scene is still built.
void BuildBattleScene(engine::World& world, BattleViews views) {
    if (const data::GameDatabase* database = data::GameDatabase::Current()) {
        RegisterBattleTemplates(world, *database, views);
    } else {
        engine::Log::Warning("`Game Database` has not been set; the battle has no templates");
    }
    // Scene objects are roots, so the physics reads each character's pose through three parents
    // rather than four. The manager is built inactive and switched on last, so that its Awake
    // finds every reference set.
    engine::GameObject* cameraObject = world.CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetIsMain(true);
    // A narrow lens from further away: the far row is not much smaller than the near one.
    camera->SetFieldOfView(28);

    engine::GameObject* mapCenter = world.CreateObject("MapCenter");
    // The party stands at negative x and the foes at positive x; MakeFormation mirrors the slots
    // by that sign. Only the party gets a helper slot.
    battle::GamePlayFormation* party = MakeFormation(world, "PlayerFormation", -kBattleSideX, true);
    battle::GamePlayFormation* foes = MakeFormation(world, "FoeFormation", kBattleSideX, false);
    auto* fit = cameraObject->AddComponent<BattleCameraFit>();
    // The fit works from both formations, so it comes after them, and it is run once right here so
    // that the camera is already in place when the scene is first drawn.
    fit->partySide = party->Owner();
    fit->foeSide = foes->Owner();
    fit->Fit();

    engine::GameObject* environmentObject = world.CreateObject("Environment");
    auto* environment = environmentObject->AddComponent<battle::EnvironmentManager>();
    // Centre and size: x from -20 to 20, y from 0 to 4 and z from 8 to 10, behind the field.
    // Height and depth equal those of a scenery piece's box, and four pieces of width 10 fill the
    // length.
    environment->recycleBounds = engine::Bounds({0, 2, 9}, {40, 4, 2});
    if (views == BattleViews::Shown) environmentObject->AddComponent<BattleBackdrop>();

    engine::GameObject* managerObject = world.CreateObject("GamePlayManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<battle::GamePlayManager>();
    manager->playerFormation = party;
    manager->foeFormation = foes;
    manager->environmentManager = environment;
    manager->mapCenter = mapCenter;
    // The top bar, action menu, stats views, combat texts and end screens.
    if (views == BattleViews::Shown)
        battle::screens::BuildBattleScreens(world, *manager);
    else
        manager->viewsLeftOut = true;

    // The screens were built while the manager was still inactive, so they are in place too when
    // it wakes. Any new reference the manager reads in Awake has to be assigned before this line.
    managerObject->SetActive(true);
}

void RegisterBattleScene(engine::World& world, BattleViews views) {
    // Nothing is built yet; the world keeps the function and runs it later, so `views` is captured
    // by value.
    world.RegisterScene(battle::BattleHost::kBattleSceneName,
                        [views](engine::World& w) { BuildBattleScene(w, views); });
}

}  // namespace vantorra::scenes
