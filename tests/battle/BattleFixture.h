// A small content pack made for the battle tests (two heroes, a foe, a few skills, a stage of
// two waves), helpers that place characters into bare formations without the battle scene, and
// the battle scene over a real service with a logged-in guest.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/routing/ServiceResultRouting.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleAssets.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayFormation.h"
#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattlePrefabs.h"
#include "scenes/battle/BattleScene.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::battle::testing {

// Flat attributes at every level (the curve's start and end are equal).
inline data::Attributes Flat(float hp, float pAtk, float pDef, float spd, float eva, float acc) {
    data::Attributes a;
    a.hp = data::Int32Attribute{{static_cast<int>(hp), static_cast<int>(hp), 1}};
    a.pAtk = data::Int32Attribute{{static_cast<int>(pAtk), static_cast<int>(pAtk), 1}};
    a.pDef = data::Int32Attribute{{static_cast<int>(pDef), static_cast<int>(pDef), 1}};
    a.spd = data::Int32Attribute{{static_cast<int>(spd), static_cast<int>(spd), 1}};
    a.eva = data::Int32Attribute{{static_cast<int>(eva), static_cast<int>(eva), 1}};
    a.acc = data::Int32Attribute{{static_cast<int>(acc), static_cast<int>(acc), 1}};
    return a;
}

struct BattleContent {
    data::GameDatabase db;
    data::ItemTier* tier = db.Create<data::ItemTier>("T");
    data::AttackAnimationData* slash = db.Create<data::AttackAnimationData>("slash");
    data::AttackAnimationData* shoot = db.Create<data::AttackAnimationData>("shoot");
    data::Skill* heal = db.Create<data::Skill>("heal");
    data::Skill* venom = db.Create<data::Skill>("venom");
    data::CharacterItem* knight = db.Create<data::CharacterItem>("KNIGHT");
    data::CharacterItem* archer = db.Create<data::CharacterItem>("ARCHER");
    data::CharacterItem* goblin = db.Create<data::CharacterItem>("GOBLIN");
    data::CharacterItem* noModel = db.Create<data::CharacterItem>("NO_MODEL");
    data::Stage* stage = db.Create<data::Stage>("STAGE");

    BattleContent() {
        tier->maxLevel = 10;
        tier->expTable = data::Int32Attribute{{100, 1000, 1}};
        slash->animationActionState = 1;
        slash->animationDuration = 0.6f;
        slash->hitDuration = 0.3f;
        slash->SetHitDurationRate();
        shoot->animationActionState = 2;
        shoot->animationDuration = 0.6f;
        shoot->hitDuration = 0.3f;
        shoot->SetHitDurationRate();
        shoot->isRangeAttack = true;
        shoot->damage = data::AssetRef{"arrow"};

        heal->usageScope = data::SkillUsageScope::Ally;
        heal->coolDownTurns = 2;
        data::SkillBuff regen;
        regen.buffScope = data::BuffScope::SelectedTarget;
        regen.applyChance = 1;
        regen.applyTurns = 1;
        regen.pAtkHealRate = 0.1f;
        heal->buffs = {regen};

        venom->usageScope = data::SkillUsageScope::Enemy;
        venom->coolDownTurns = 3;
        venom->coolDownIncreaseEachLevel = 0.5f;
        data::SkillBuff poison;
        poison.buffScope = data::BuffScope::SelectedTarget;
        poison.applyChance = 1;
        poison.applyTurns = 2;
        poison.pAtkHealRate = -0.5f;
        poison.attributes.pDef = -5;
        venom->buffs = {poison};
        data::SkillAttack stab;
        stab.attackScope = data::AttackScope::SelectedTarget;
        stab.attackAnimation = slash;
        stab.attackDamage.pAtkDamageRate = 1;
        venom->attacks = {stab};

        for (data::CharacterItem* hero : {knight, archer, goblin, noModel}) {
            hero->itemTier = tier;
            hero->model = data::AssetRef{"model"};
        }
        noModel->model = {};
        knight->attributes = Flat(500, 95, 20, 30, 10, 100);
        knight->attackAnimations = {slash};
        knight->skills = {heal, venom};
        archer->attributes = Flat(300, 60, 10, 12, 10, 100);
        archer->attackAnimations = {shoot};
        goblin->attributes = Flat(200, 40, 10, 20, 10, 100);
        goblin->attackAnimations = {slash};

        stage->requireStamina = 1;
        stage->waves = {data::StageWave{false, {{goblin, 1}, {goblin, 1}}},
                        data::StageWave{false, {{goblin, 1}}}};
        db.items = {knight, archer, goblin, noModel};
        db.stages = {stage};
        db.unlockStages = {stage};
        db.startCharacters = {knight, archer};
        db.stageFormations = {data::Formation{"F1"}};
        db.stageStamina.maxAmountTable = data::Int32Attribute{{50, 50, 1}};
        db.characterBaseAttributes.critDamageRate = 2;
        db.characterBaseAttributes.blockDamageRate = 2;
        db.Setup();
    }
};

// Two bare formations facing each other along x, five slots each and a party helper slot.
class BattleTest : public ::testing::Test {
public:
    void SetUp() override {
        data::GameDatabase::SetCurrent(&content.db);
        engine::Random::Seed(11);
        BattleAssets::Of(world).Register(AssetKind::Model, "model",
                                         scenes::CharacterModelPrefab("model"));
        BattleAssets::Of(world).Register(AssetKind::Damage, "arrow",
                                         scenes::ProjectilePrefab("arrow"));
        party = MakeFormation("Party", -5, true);
        foes = MakeFormation("Foes", 5, false);
        party->isPlayerFormation = true;
        // Filled by hand in these tests, not from a player's selected formation at its Start.
        party->EnsureFilled();
        party->foeFormation = foes;
        foes->foeFormation = party;
    }
    void TearDown() override {
        for (auto* root : {party->Owner(), foes->Owner()}) world.DestroyImmediate(root);
        player::ClearAllPlayerData();
        data::GameDatabase::SetCurrent(nullptr);
    }

    GamePlayFormation* MakeFormation(const std::string& name, float x, bool helper) {
        engine::GameObject* root = world.CreateObject(name);
        root->SetPosition({x, 0, 0});
        auto* formation = root->AddComponent<GamePlayFormation>();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* slot = world.CreateObject("Slot" + std::to_string(i), root);
            slot->SetLocalPosition({0, 0, static_cast<float>(i) * 3 - 6});
            formation->containers.emplace_back(slot);
        }
        if (helper) formation->helperContainer = world.CreateObject("Helper", root);
        return formation;
    }

    static std::shared_ptr<player::PlayerItem> Item(const data::CharacterItem* hero,
                                                    const std::string& id = "") {
        auto item = player::PlayerItem::CreateActorItemWithLevel(*hero, 1);
        if (!id.empty()) item->SetId(id);
        return item;
    }
    CharacterEntity* Place(GamePlayFormation* formation, int slot,
                           const data::CharacterItem* hero) {
        return dynamic_cast<CharacterEntity*>(formation->SetCharacter(slot, Item(hero)));
    }
    void Frames(int count, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) world.Tick(dt);
    }

    engine::ScopedLogCapture log;
    BattleContent content;
    engine::World world;
    GamePlayFormation* party = nullptr;
    GamePlayFormation* foes = nullptr;
};

// The battle scene registered in `world` over a SQL-store service in a fresh temp directory (the
// settings file too), with a logged-in guest whose items, formations, currencies and stamina are
// in the player tables. The content must be current (GameDatabase::SetCurrent) before Open.
class ServiceBattle {
public:
    void Open(engine::World& world, const std::string& tag) {
        directory = std::filesystem::temp_directory_path() /
                    ("vantorra-" + tag + "-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::Settings::Open(directory / "settings.json");
        player::ClearAllPlayerData();
        service = world.CreateObject("Service")->AddComponent<service::SQLiteGameService>(
            (directory / "QelmarDb.sqlite3").string());
        world.DontDestroyOnLoad(service->Owner());
        service->SetPasswordCost(service::PasswordCost::Minimum());
        service::BaseGameService::SetCurrent(service);
        using Routing = app::ServiceResultRouting;
        service->GuestLogin("device", [this](auto result) {
            player::Player::SetCurrentPlayer(result->player);
            service->SetPrefsLogin(result->player->Id(), result->player->LoginToken());
        });
        service->GetItemList([](auto r) { Routing::OnGameServiceItemListResult(*r); });
        service->GetFormationList([](auto r) { Routing::OnGameServiceFormationListResult(*r); });
        service->GetCurrencyList([](auto r) { Routing::OnGameServiceCurrencyListResult(*r); });
        service->GetStaminaList([](auto r) { Routing::OnGameServiceStaminaListResult(*r); });
        scenes::RegisterBattleScene(world);
    }

    // Ends the run and empties the world, the tables, the settings and the clock.
    void Close(engine::World& world) {
        BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        service::BaseGameService::SetCurrent(nullptr);
        BaseGamePlayManager::ResetRun();
        for (const auto& root : std::vector(world.Roots())) world.DestroyImmediate(root.get());
        player::ClearAllPlayerData();
        data::GameDatabase::SetCurrent(nullptr);
        engine::Settings::Close();
        engine::Device::ResetClock();
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    service::SQLiteGameService* service = nullptr;
};

}  // namespace vantorra::battle::testing
