// A small content set made for the service tests, and a fixture that runs a service backend (the
// SQL store or the document store) over a fresh file per test with a fixed clock and seed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/Stage.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"
#include "support/LoggedInService.h"

namespace vantorra::service::testing {

// Characters and equipment never stack; this kind does, to show how amounts fill stacks.
struct MaterialItem : data::BaseItem {
    using BaseItem::BaseItem;
    const char* ClassName() const override { return "MaterialItem"; }
};

// The pointers are shortcuts to objects made through db. A copy of this struct would still point
// at the objects of the first one, so pass it by reference.
struct ServiceContent {
    // Must stay the first member: the initializers below call db.Create, and members are
    // initialized in the order they are declared.
    data::GameDatabase db;
    data::ItemTier* tier = db.Create<data::ItemTier>("TIER_COMMON");
    data::CharacterItem* knight = db.Create<data::CharacterItem>("KNIGHT");
    data::CharacterItem* archer = db.Create<data::CharacterItem>("ARCHER");
    data::CharacterItem* paladin = db.Create<data::CharacterItem>("PALADIN");
    data::EquipmentItem* sword = db.Create<data::EquipmentItem>("SWORD");
    data::EquipmentItem* helm = db.Create<data::EquipmentItem>("HELM");
    MaterialItem* ore = db.Create<MaterialItem>("ORE");
    data::Stage* meadow = db.Create<data::Stage>("MEADOW");
    data::Stage* cave = db.Create<data::Stage>("CAVE");
    data::LootBox* chest = db.Create<data::LootBox>("CHEST");
    data::LootBox* gemChest = db.Create<data::LootBox>("GEM_CHEST");
    data::IapPackage* starter = db.Create<data::IapPackage>("PACK");

    ServiceContent() {
        tier->maxLevel = 5;
        tier->expTable = data::Int32Attribute{{100, 100, 1}};
        tier->sellPriceTable = data::Int32Attribute{{10, 50, 1}};
        tier->levelUpPriceTable = data::Int32Attribute{{5, 25, 1}};
        tier->rewardExpTable = data::Int32Attribute{{20, 100, 1}};
        tier->evolvePrice = 300;
        // The list type is spelled out because the pointers have different types, from which a
        // plain braced list could not deduce a common one.
        for (data::BaseItem* item : std::initializer_list<data::BaseItem*>{knight, archer, paladin, sword, helm, ore}) {
            item->itemTier = tier;
        }
        // With a limit of 10, the 3 ore in startItems leave room for 7 more in one stack.
        ore->maxStack = 10;
        knight->evolveInfo.evolveItem = paladin;
        // Asks for 4 ore while startItems lists 3, so the starting amount alone is one short.
        knight->evolveInfo.requiredMaterials = {data::ItemAmount{ore, 4}};
        sword->equippablePositions = {"WEAPON"};
        helm->equippablePositions = {"HEAD"};

        db.playerMaxLevel = 10;
        db.playerExpTable = data::Int32Attribute{{100, 1000, 1}};
        db.softCurrency.id = "GOLD";
        db.softCurrency.startAmount = 100;
        db.hardCurrency.id = "GEM";
        db.hardCurrency.startAmount = 10;
        db.stageStamina.id = "STAMINA";
        db.stageStamina.maxAmountTable = data::Int32Attribute{{10, 20, 1}};
        db.stageStamina.recoverUnit = data::StaminaUnit::Minutes;
        db.stageStamina.recoverDuration = 5;
        db.stageFormations = {data::Formation{"F1"}, data::Formation{"F2"}, data::Formation{"F3"}};
        db.revivePrice = 5;

        meadow->requireStamina = 5;
        meadow->rewardPlayerExp = 50;
        meadow->rewardCharacterExp = 100;
        meadow->randomSoftCurrencyMinAmount = 10;
        meadow->randomSoftCurrencyMaxAmount = 20;
        // The rates are the two extremes, 1.0 for the sword and 0.0 for the helm, with nothing in
        // between.
        meadow->rewardItems = {data::ItemDrop{{sword, 1}, 1.0f}, data::ItemDrop{{helm, 1}, 0.0f}};
        meadow->unlockStages = {cave};
        cave->requireStamina = 20;

        // This box asks for soft currency and gemChest for hard currency, so tests can cover both.
        chest->requirementType = data::LootBoxRequirementType::RequireSoftCurrency;
        chest->lootboxPacks = {data::LootBoxPack{1, 100}, data::LootBoxPack{10, 400}};
        chest->lootboxRewards = {data::LootBoxReward{{archer, 1}, 1}, data::LootBoxReward{{ore, 2}, 3}};
        gemChest->requirementType = data::LootBoxRequirementType::RequireHardCurrency;
        gemChest->lootboxPacks = {data::LootBoxPack{1, 60}};
        gemChest->lootboxRewards = {data::LootBoxReward{{helm, 1}, 1}};

        starter->productId = "PACK";
        starter->rewardItems = {data::ItemAmount{sword, 1}};

        // Ayla and Bram are complete, while Nobody has a 0 and Lonely a null character, so code
        // that reads this list has to cope with such entries.
        db.fakePlayers = {data::FakePlayer{"Ayla", 3, knight, 2}, data::FakePlayer{"Nobody", 0, knight, 2},
                          data::FakePlayer{"Lonely", 4, nullptr, 2}, data::FakePlayer{"Bram", 5, archer, 4}};
        db.items = {knight, archer, paladin, sword, helm, ore};
        db.stages = {meadow, cave};
        db.unlockStages = {meadow};
        db.lootBoxes = {chest, gemChest};
        db.iapPackages = {starter};
        db.startItems = {data::ItemAmount{sword, 1}, data::ItemAmount{ore, 3}};
        db.startCharacters = {knight, archer};
        // Runs last, when all lists and links are filled. Put new content above this line.
        db.Setup();
    }
};

// What one call answered.
template <class T>
struct Answer {
    std::shared_ptr<T> result;
    std::string error;
    // What the store said, for an answer that is a store fault.
    std::string reason;
    bool answered = false;
    // A failure reported with an empty message still counts as not Ok, because result stays null.
    // If neither callback ran, answered is false.
    bool Ok() const { return answered && error.empty() && result != nullptr; }
};

using Backend = support::Store;

// GoogleTest appends this to the test name, so it must be unique per backend and hold no spaces or
// punctuation.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sql ? "Sql" : "DocumentStore";
}

// Members are public so that the table-driven cases (lambdas) can reach them.
class ServiceTest : public ::testing::TestWithParam<Backend> {
public:
    // Settings, clock, random seed, player tables and current database are shared by the whole
    // process, so they are all set before the service opens.
    void SetUp() override {
        // With BackendName as the suffix, the test name ends in the backend, as in "Login/Sql", so
        // the two runs of one test ask for different directories.
        directory_ = support::FreshDirectory(
            std::string("service-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::Settings::Open(directory_ / "settings.json");
        engine::Device::SetFixedNow(engine::TicksFromDateTime(2026, 3, 1, 9, 0, 0));
        engine::Random::Seed(7);
        player::ClearAllPlayerData();
        data::GameDatabase::SetCurrent(&content_.db);
        OpenService();
    }

    void TearDown() override {
        // Comes first so that the service is gone before the settings close and its directory is
        // deleted.
        CloseService();
        player::ClearAllPlayerData();
        // content_ dies with the fixture, so the global pointer to its db must not outlive it.
        data::GameDatabase::SetCurrent(nullptr);
        engine::Settings::Close();
        engine::Device::ResetClock();
        std::filesystem::remove_all(directory_);
    }

    // Closes the store for good: a destroyed object is only freed at the end of a frame.
    void CloseService() {
        if (GameObject* old = world_.FindByPath("Service")) world_.DestroyImmediate(old);
        world_.Tick(0);
        service_ = nullptr;
    }

    // Can be called in the middle of a test to reopen the same directory and see what was really
    // stored. Pointers and references taken from the old service are invalid afterwards.
    void OpenService() {
        CloseService();
        service_ = support::OpenStore(world_, directory_, GetParam());
    }

    bool IsSql() const { return GetParam() == Backend::Sql; }
    PlayerStore& Store() { return service_->Store(); }

    // Calls one public operation: Ask<PlayerResult>([&](auto ok, auto fail) { s.Login(.., ok, fail); }).
    template <class T, class Operation>
    Answer<T> Ask(Operation operation) {
        Answer<T> answer;
        operation(
            [&](std::shared_ptr<T> result) {
                answer.result = std::move(result);
                answer.answered = true;
            },
            [&](const std::string& error) {
                answer.error = error;
                answer.reason = service_->LastFaultReason();
                answer.answered = true;
            });
        return answer;
    }

    // Logs a guest in as the game instance would: the player becomes current and the client
    // tables that the rules read (items, formations) are loaded.
    std::shared_ptr<player::Player> LoginGuest(const std::string& deviceId = "device-1") {
        auto login = Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin(deviceId, ok, fail); });
        EXPECT_TRUE(login.Ok()) << login.error;
        // EXPECT_TRUE does not stop the function, so this return keeps the null result from being
        // used below. Callers get nullptr.
        if (!login.Ok()) return nullptr;
        player::Player::SetCurrentPlayer(login.result->player);
        // Must come before Reload, whose list requests pass neither player id nor token.
        service_->SetPrefsLogin(login.result->player->Id(), login.result->player->LoginToken());
        Reload();
        return login.result->player;
    }

    // Both tables are emptied before the requests, so a failed one leaves its table empty instead
    // of stale. No failure is reported here.
    void Reload() {
        player::PlayerItem::ClearData();
        player::PlayerFormation::ClearData();
        auto items = Ask<ItemListResult>([&](auto ok, auto fail) { service_->GetItemList(ok, fail); });
        auto formations = Ask<FormationListResult>([&](auto ok, auto fail) { service_->GetFormationList(ok, fail); });
        if (items.Ok()) player::PlayerItem::SetDataRange(items.result->list);
        if (formations.Ok()) player::PlayerFormation::SetDataRange(formations.result->list);
    }

    // Every stored record, for comparing the whole file before and after.
    std::string Dump() { return Store().DumpAll(); }

    // Sets a currency of the player straight in the store, for setting up a case.
    void SetCurrency(const std::string& playerId, const std::string& id, int amount) {
        auto currency = Store().FindCurrency(playerId, id);
        // A currency without a record fails the test and is not created. ASSERT_TRUE leaves only
        // this helper; the calling test runs on.
        ASSERT_TRUE(currency) << id;
        currency->SetAmount(amount);
        Store().UpdateCurrency(*currency);
    }

    // Searches the client table and not the store, so call Reload first if only the store has
    // changed. With several items of one dataId the first in map order is returned, and nullptr if
    // there is none.
    std::shared_ptr<player::PlayerItem> ItemOf(const std::string& dataId) {
        for (const auto& item : player::PlayerItem::DataMap().Values()) {
            if (item->DataId() == dataId) return item;
        }
        return nullptr;
    }

    using GameObject = engine::GameObject;
    // Keeps the service's call lines off the terminal; tests that read the log open their own.
    engine::ScopedLogCapture quiet_;
    std::filesystem::path directory_;
    ServiceContent content_;
    // Declared after content_ and therefore destroyed before it, so the content outlives the
    // objects in the world.
    engine::World world_;
    // Not owned: the object lives in world_. Null after CloseService, so Store and the helpers
    // that use it need an open service.
    RulesGameService* service_ = nullptr;
};

}  // namespace vantorra::service::testing
