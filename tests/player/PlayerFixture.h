// A small hand-made game for the player tests: two tiers, three heroes (one evolving), two pieces
// of equipment, a chain of stages and a level-based stage stamina. The fixture makes itself the
// current database and leaves every player table empty before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/Stage.h"
#include "engine/Device.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"

namespace vantorra::player::testing {

inline data::Int32Attribute Curve(int min, int max, float growth = 1) {
    return data::Int32Attribute{{min, max, growth}};
}

struct GameContent {
    data::GameDatabase db;
    // maxLevel 5, 100 experience per level: levels 1..5 need 0, 100, 200, 300, 400 in total.
    data::ItemTier* common = db.Create<data::ItemTier>("TIER_COMMON");
    // maxLevel 20, 10 experience per level, for lists that need more levels.
    data::ItemTier* rare = db.Create<data::ItemTier>("TIER_RARE");
    data::CharacterItem* knight = db.Create<data::CharacterItem>("KNIGHT");
    data::CharacterItem* paladin = db.Create<data::CharacterItem>("PALADIN");
    data::CharacterItem* mage = db.Create<data::CharacterItem>("MAGE");
    data::EquipmentItem* sword = db.Create<data::EquipmentItem>("SWORD");
    data::EquipmentItem* shield = db.Create<data::EquipmentItem>("SHIELD");
    data::Stage* stage1 = db.Create<data::Stage>("STAGE_1");
    data::Stage* stage2 = db.Create<data::Stage>("STAGE_2");
    data::Stage* stage3 = db.Create<data::Stage>("STAGE_3");

    GameContent() {
        common->maxLevel = 5;
        common->expTable = Curve(100, 100);
        common->sellPriceTable = Curve(10, 50);      // 10, 20, 30, 40, 50
        common->levelUpPriceTable = Curve(5, 25);    // 5, 10, 15, 20, 25
        common->rewardExpTable = Curve(100, 500);    // 100, 200, 300, 400, 500
        common->evolvePrice = 500;
        rare->maxLevel = 20;
        rare->expTable = Curve(10, 10);
        rare->sellPriceTable = Curve(100, 2000);

        knight->itemTier = common;
        knight->attributes.hp = Curve(100, 500);   // 100 at level 1, 200 at level 2 ... 500
        knight->attributes.pAtk = Curve(10, 50);
        knight->evolveInfo.evolveItem = paladin;
        // The sword twice on purpose: the materials map sums it.
        knight->evolveInfo.requiredMaterials = {data::ItemAmount{sword, 2},
                                                data::ItemAmount{shield, 1},
                                                data::ItemAmount{nullptr, 4},
                                                data::ItemAmount{sword, 3}};
        paladin->itemTier = rare;
        paladin->attributes.hp = Curve(1000, 2900);
        mage->itemTier = rare;
        mage->attributes.hp = Curve(50, 240);   // 50 + 10 per level
        sword->itemTier = common;
        sword->attributes.pAtk = Curve(20, 60);   // 20, 30, 40, 50, 60
        sword->extraAttributes.pAtk = 5;
        sword->extraAttributes.critChance = 0.25f;
        sword->equippablePositions = {"WEAPON"};
        sword->useFixSellPrice = true;
        sword->fixSellPrice = 77;
        shield->itemTier = common;
        shield->attributes.pDef = Curve(30, 70);
        shield->equippablePositions = {"SHIELD"};

        stage1->unlockStages = {stage2};
        stage2->unlockStages = {nullptr, stage3};

        db.playerMaxLevel = 10;
        db.playerExpTable = Curve(100, 100);
        // Maximum stamina 10 at player level 1, one more per level up to 19 at level 10.
        db.stageStamina.maxAmountTable = Curve(10, 19);
        db.stageStamina.recoverUnit = data::StaminaUnit::Minutes;
        db.stageStamina.recoverDuration = 5;
        db.characterBaseAttributes.hp = 7;
        db.characterBaseAttributes.critDamageRate = 1.5f;
        db.items = {knight, paladin, mage, sword, shield};
        db.stages = {stage1, stage2, stage3};
        db.unlockStages = {stage1};
        db.Setup();
    }
};

// Base of the player test suites: the content above is the current database for each test.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        ClearAllPlayerData();
        data::GameDatabase::SetCurrent(&content.db);
    }
    ~PlayerTest() override {
        ClearAllPlayerData();
        data::GameDatabase::SetCurrent(nullptr);
        engine::Device::ResetClock();
    }

    static std::shared_ptr<PlayerItem> Item(const std::string& id, const std::string& dataId,
                                            int exp = 0, const std::string& playerId = "p1") {
        auto item = std::make_shared<PlayerItem>();
        item->SetId(id);
        item->SetPlayerId(playerId);
        item->SetDataId(dataId);
        item->SetExp(exp);
        return item;
    }
    static std::shared_ptr<PlayerItem> Equipped(const std::string& id, const std::string& dataId,
                                                const std::string& wearer,
                                                const std::string& position,
                                                const std::string& playerId = "p1") {
        auto item = Item(id, dataId, 0, playerId);
        item->SetEquipItemId(wearer);
        item->SetEquipPosition(position);
        return item;
    }
    static std::shared_ptr<PlayerFormation> Slot(const std::string& playerId,
                                                 const std::string& formation, int position,
                                                 const std::string& itemId) {
        auto slot = std::make_shared<PlayerFormation>();
        slot->SetPlayerId(playerId);
        slot->SetDataId(formation);
        slot->SetPosition(position);
        slot->SetItemId(itemId);
        return slot;
    }

    GameContent content;
};

}  // namespace vantorra::player::testing
