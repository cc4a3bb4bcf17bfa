// The battle tests' content from the test pack, helpers that place characters into bare
// formations without the battle scene, and the battle scene over a real service with a logged-in
// guest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseGamePlayManager.h"
#include "battle/BattleAssets.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayFormation.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattlePrefabs.h"
#include "scenes/battle/BattleScene.h"
#include "service/sqlstore/SQLiteGameService.h"
#include "support/LoggedInService.h"
#include "support/TestPack.h"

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

// The battle tests' part of the test pack (tests/support/pack/battle.json), read through the
// content loader: two heroes, a foe, a hero without a model, a few skills, a stage of two waves.
// Each holds its own copy, so a case may change what it needs.
struct BattleContent {
    std::unique_ptr<data::GameDatabase> database = support::LoadTestPack();
    data::GameDatabase& db = *database;
    data::CharacterItem* knight = support::Edit<data::CharacterItem>(db, "KNIGHT");
    data::CharacterItem* archer = support::Edit<data::CharacterItem>(db, "ARCHER");
    data::CharacterItem* goblin = support::Edit<data::CharacterItem>(db, "GOBLIN");
    data::CharacterItem* noModel = support::Edit<data::CharacterItem>(db, "NO_MODEL");
    data::Stage* stage = support::Edit<data::Stage>(db, "STAGE");
    data::Skill* heal = SkillOf(knight, 0);
    data::Skill* venom = SkillOf(knight, 1);
    // On no hero: a stun (buff 0), a taunt (1) and a cleanse of one nerf (2).
    data::Skill* tactics = FindSkill(db, "tactics");

    BattleContent() {
        // The pack's every hero has a model; this one shows what a hero without one does.
        noModel->model = {};
    }

    static data::Skill* FindSkill(const data::GameDatabase& database, const std::string& id) {
        for (const data::Skill* skill : database.skills) {
            if (skill != nullptr && skill->Id() == id) return const_cast<data::Skill*>(skill);
        }
        support::BrokenPack("no skill " + id);
    }
    static data::Skill* SkillOf(const data::CharacterItem* hero, std::size_t index) {
        return const_cast<data::Skill*>(dynamic_cast<const data::Skill*>(hero->skills.at(index)));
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
    void Open(engine::World& world, const std::string& tag,
              const support::LoggedInOptions& options = {}) {
        const std::string error = logged.Open(
            world, tag + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            options);
        ASSERT_EQ(error, "");
        directory = logged.directory;
        service = static_cast<service::SQLiteGameService*>(logged.service);
        scenes::RegisterBattleScene(world);
    }

    // Ends the run and empties the world, the tables, the settings and the clock.
    void Close(engine::World& world) {
        BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        service::BaseGameService::SetCurrent(nullptr);
        BaseGamePlayManager::ResetRun();
        for (const auto& root : std::vector(world.Roots())) world.DestroyImmediate(root.get());
        logged.Close();
        data::GameDatabase::SetCurrent(nullptr);
        engine::Device::ResetClock();
    }

    support::LoggedInService logged;
    std::filesystem::path directory;
    service::SQLiteGameService* service = nullptr;
};

}  // namespace vantorra::battle::testing
